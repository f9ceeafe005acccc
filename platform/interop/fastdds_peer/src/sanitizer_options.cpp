// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

// Fast DDS 2.9 frees its statistics readers and writers through a base class of a different size,
// which AddressSanitizer reports as new-delete-type-mismatch when the peer deletes its endpoints.
// The fault is inside libfastrtps, not here, so sanitizer builds of the peer leave that one check
// off; everything else stays on. AddressSanitizer reads this hook at start-up; without it the
// function is simply unused.
extern "C" const char * __asan_default_options();
extern "C" const char * __asan_default_options()
{
  return "new_delete_type_mismatch=0";
}
