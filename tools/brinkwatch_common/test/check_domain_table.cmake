# SPDX-License-Identifier: Apache-2.0
cmake_minimum_required(VERSION 3.16)
# Runs the domain table check on a table of the case given with -DCASE=...; the test around it
# expects the check's message for the bad cases and silence for the good one.
include("${CMAKE_CURRENT_LIST_DIR}/../cmake/brinkwatch_test_domains.cmake")
if(CASE STREQUAL "valid")
  brinkwatch_check_test_domains(a/test_one 10 b/test_one 11 b/test_two 101)
elseif(CASE STREQUAL "duplicate")
  brinkwatch_check_test_domains(a/test_one 10 b/test_one 11 b/test_two 10)
elseif(CASE STREQUAL "out_of_range")
  brinkwatch_check_test_domains(a/test_one 102)
elseif(CASE STREQUAL "not_a_number")
  brinkwatch_check_test_domains(a/test_one ten)
endif()
