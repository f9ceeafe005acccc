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

#include "probe_libraries.hpp"
#include "quorvane/logger.hpp"

void probe_detector_debug(const char * text)
{
  LOG_DEBUG("detector {}", text);
}

void probe_detector_warn(const char * text)
{
  LOG_WARN("detector {}", text);
}

const void * probe_detector_instance()
{
  return &quorvane::Logger::Instance();
}
