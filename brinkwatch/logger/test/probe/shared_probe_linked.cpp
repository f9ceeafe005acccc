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

// Both probe libraries linked into the executable, as the node links the guardian library
// and the guardian library links the detector library.

#include "probe_libraries.hpp"
#include "shared_scenario.hpp"

int main()
{
  run_shared_scenario(
    {probe_guardian_info,
     probe_guardian_error,
     probe_guardian_instance,
     probe_detector_debug,
     probe_detector_warn,
     probe_detector_instance});
  return 0;
}
