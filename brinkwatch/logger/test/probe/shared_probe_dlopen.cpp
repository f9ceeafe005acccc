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

// Both probe libraries loaded at run time with RTLD_LOCAL, as a plugin loader would: neither
// library's symbols are visible to the other, yet they must still share one logger. That holds
// because GCC exports the instance as a unique symbol, which glibc binds process-wide.

#include <dlfcn.h>

#include <cstdlib>
#include <iostream>

#include "shared_scenario.hpp"

namespace
{

void * open_library(const char * path)
{
  void * handle = dlopen(path, RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    std::cerr << "cannot load " << path << ": " << dlerror() << '\n';
    std::exit(EXIT_FAILURE);
  }
  return handle;
}

template<typename Function>
Function symbol(void * library, const char * name)
{
  void * address = dlsym(library, name);
  if (address == nullptr) {
    std::cerr << "missing symbol " << name << '\n';
    std::exit(EXIT_FAILURE);
  }
  return reinterpret_cast<Function>(address);
}

}  // namespace

int main()
{
  // The libraries stay loaded until exit: the logger instance lives in one of them.
  void * guardian = open_library(PROBE_GUARDIAN_LIBRARY);
  void * detector = open_library(PROBE_DETECTOR_LIBRARY);
  using Text = void (*)(const char *);
  using Instance = const void * (*)();
  run_shared_scenario(
    {symbol<Text>(guardian, "probe_guardian_info"),
     symbol<Text>(guardian, "probe_guardian_error"),
     symbol<Instance>(guardian, "probe_guardian_instance"),
     symbol<Text>(detector, "probe_detector_debug"),
     symbol<Text>(detector, "probe_detector_warn"),
     symbol<Instance>(detector, "probe_detector_instance")});
  return 0;
}
