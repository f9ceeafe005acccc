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

#ifndef PROBE__SHARED_SCENARIO_HPP_
#define PROBE__SHARED_SCENARIO_HPP_

#include <iostream>

/// Entry points of the two probe libraries, however they were loaded.
struct ProbeLibraries
{
  void (*guardian_info)(const char *);
  void (*guardian_error)(const char *);
  const void * (*guardian_instance)();
  void (*detector_debug)(const char *);
  void (*detector_warn)(const char *);
  const void * (*detector_instance)();
};

/// Logs alternately from both libraries, so that one shared counter shows as an unbroken
/// sequence of numbers and one shared configuration as a single set of messages.
inline void run_shared_scenario(const ProbeLibraries & libraries)
{
  libraries.guardian_info("first");
  libraries.detector_debug("between");
  libraries.detector_warn("second");
  libraries.guardian_error("third");
  const bool same = libraries.guardian_instance() == libraries.detector_instance();
  std::cout << "same instance " << (same ? "yes" : "no") << '\n';
}

#endif  // PROBE__SHARED_SCENARIO_HPP_
