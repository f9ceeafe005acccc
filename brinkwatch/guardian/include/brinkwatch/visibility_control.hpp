// SPDX-License-Identifier: Apache-2.0

#ifndef BRINKWATCH__VISIBILITY_CONTROL_HPP_
#define BRINKWATCH__VISIBILITY_CONTROL_HPP_

// The library is built with hidden visibility; only what carries BRINKWATCH_PUBLIC is exported.
#if defined(BRINKWATCH_BUILDING_LIBRARY)
#define BRINKWATCH_PUBLIC __attribute__((visibility("default")))
#else
#define BRINKWATCH_PUBLIC
#endif

#endif  // BRINKWATCH__VISIBILITY_CONTROL_HPP_
