// SPDX-License-Identifier: Apache-2.0

#ifndef TUW_GEOMETRY__VISIBILITY_CONTROL_HPP_
#define TUW_GEOMETRY__VISIBILITY_CONTROL_HPP_

// The library is built with hidden visibility; only what carries TUW_GEOMETRY_PUBLIC is exported.
#if defined(__GNUC__) || defined(__clang__)
#define TUW_GEOMETRY_EXPORT __attribute__((visibility("default")))
#define TUW_GEOMETRY_IMPORT
#define TUW_GEOMETRY_LOCAL __attribute__((visibility("hidden")))
#else
#define TUW_GEOMETRY_EXPORT
#define TUW_GEOMETRY_IMPORT
#define TUW_GEOMETRY_LOCAL
#endif

#ifdef TUW_GEOMETRY_BUILDING_LIBRARY
#define TUW_GEOMETRY_PUBLIC TUW_GEOMETRY_EXPORT
#else
#define TUW_GEOMETRY_PUBLIC TUW_GEOMETRY_IMPORT
#endif

#endif  // TUW_GEOMETRY__VISIBILITY_CONTROL_HPP_
