// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
//
// Licensed under the Apache License, Version 2.0 (the "License");
// you may not use this file except in compliance with the License.
// You may obtain a copy of the License at
//
//     http://www.apache.org/licenses/LICENSE-2.0
//
// Unless required by applicable law or agreed to in writing, software
// distributed under the License is distributed on an "AS IS" BASIS,
// WITHOUT WARRANTIES OR CONDITIONS OF ANY KIND, either express or implied.
// See the License for the specific language governing permissions and
// limitations under the License.

// Two stand-ins for the guardian and detector libraries. Both are built with hidden visibility
// and both log through quorvane/logger.hpp; only these C entry points are exported.

#ifndef PROBE__PROBE_LIBRARIES_HPP_
#define PROBE__PROBE_LIBRARIES_HPP_

#define PROBE_EXPORT __attribute__((visibility("default")))

extern "C" {
PROBE_EXPORT void probe_guardian_info(const char * text);
PROBE_EXPORT void probe_guardian_error(const char * text);
/// Address of the logger instance this library's code reaches.
PROBE_EXPORT const void * probe_guardian_instance();

PROBE_EXPORT void probe_detector_debug(const char * text);
PROBE_EXPORT void probe_detector_warn(const char * text);
PROBE_EXPORT const void * probe_detector_instance();
}

#endif  // PROBE__PROBE_LIBRARIES_HPP_
