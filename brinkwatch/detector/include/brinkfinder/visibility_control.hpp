// SPDX-License-Identifier: Apache-2.0

#ifndef BRINKFINDER__VISIBILITY_CONTROL_HPP_
#define BRINKFINDER__VISIBILITY_CONTROL_HPP_

// libbrinkfinder is built with hidden visibility; only declarations marked BRINKFINDER_PUBLIC
// are exported.
#if defined(__GNUC__) || defined(__clang__)
#define BRINKFINDER_EXPORT __attribute__((visibility("default")))
#define BRINKFINDER_LOCAL __attribute__((visibility("hidden")))
#else
#define BRINKFINDER_EXPORT
#define BRINKFINDER_LOCAL
#endif

#ifdef BRINKFINDER_BUILDING_LIBRARY
#define BRINKFINDER_PUBLIC BRINKFINDER_EXPORT
#else
#define BRINKFINDER_PUBLIC
#endif

#endif  // BRINKFINDER__VISIBILITY_CONTROL_HPP_
