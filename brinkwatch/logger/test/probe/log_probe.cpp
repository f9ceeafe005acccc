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

// Child process of the logger tests: runs one logging scenario in a fresh process, so that every
// run reads its own environment and prints its own configuration messages. Extra facts the tests
// need (counter values, source locations) go to standard output after the log lines.

#include <cstdlib>
#include <iostream>
#include <string>

#include "quorvane/logger.hpp"

namespace
{

void print_count()
{
  std::cout << "count " << unsigned{quorvane::Logger::Instance().count_} << '\n';
}

// One line per level; the final count shows how many lines passed the level, sinks or not.
void levels()
{
  LOG_DEBUG("debug line");
  LOG_INFO("info line");
  LOG_WARN("warn line");
  LOG_ERROR("error line");
  print_count();
}

// 260 passed lines, each followed by a dropped one when the level is info: covers the shown
// number wrapping at 128 and the stored counter wrapping at 256.
void many()
{
  for (int i = 1; i <= 260; ++i) {
    LOG_INFO("line {}", i);
    LOG_DEBUG("hidden {}", i);
  }
  print_count();
}

void formats()
{
  LOG_INFO("");
  LOG_WARN("a {{literal}} brace");
  LOG_ERROR("{} and {}", "x{y}", 42);
  LOG_INFO("{:>4}|{:.2f}", 7, 1.5);
}

void print_location(int line, const char * function)
{
  std::cout << "at " << __FILE__ << ' ' << line << ' ' << function << '\n';
}

// Each call is followed by the location the journal entry must carry.
void journal_lines(const std::string & token)
{
  LOG_DEBUG("journal {} debug", token);
  print_location(__LINE__ - 1, __func__);
  LOG_INFO("journal {} info", token);
  print_location(__LINE__ - 1, __func__);
  LOG_WARN("journal {} warn", token);
  print_location(__LINE__ - 1, __func__);
  LOG_ERROR("journal {} error", token);
  print_location(__LINE__ - 1, __func__);
}

}  // namespace

int main(int argc, char ** argv)
{
  const std::string scenario = argc > 1 ? argv[1] : "";
  if (scenario == "silent") {
    return EXIT_SUCCESS;
  }
  if (scenario == "levels") {
    levels();
  } else if (scenario == "many") {
    many();
  } else if (scenario == "formats") {
    formats();
  } else if (scenario == "journal" && argc > 2) {
    journal_lines(argv[2]);
  } else {
    std::cerr << "usage: log_probe silent|levels|many|formats|journal <token>\n";
    return EXIT_FAILURE;
  }
  return EXIT_SUCCESS;
}
