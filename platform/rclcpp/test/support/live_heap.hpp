// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#ifndef SUPPORT__LIVE_HEAP_HPP_
#define SUPPORT__LIVE_HEAP_HPP_

#include <malloc.h>

#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer runtime exports it; GCC ships no header that declares it.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace support
{

/// Bytes allocated on the heap and not yet freed. The resident size says little under the
/// address sanitizer, whose quarantine keeps freed memory resident for a while.
inline size_t live_heap_bytes()
{
#if defined(__SANITIZE_ADDRESS__)
  return __sanitizer_get_current_allocated_bytes();
#else
  return mallinfo2().uordblks;
#endif
}

}  // namespace support

#endif  // SUPPORT__LIVE_HEAP_HPP_
