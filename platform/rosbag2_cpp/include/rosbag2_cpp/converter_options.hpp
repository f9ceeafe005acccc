// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#ifndef ROSBAG2_CPP__CONVERTER_OPTIONS_HPP_
#define ROSBAG2_CPP__CONVERTER_OPTIONS_HPP_

#include <string>

namespace rosbag2_cpp
{

/// Serialization formats in and out. Only "cdr" exists here, so no conversion ever happens: a
/// topic in another format is refused when read.
struct ConverterOptions
{
  std::string input_serialization_format;
  std::string output_serialization_format;
};

}  // namespace rosbag2_cpp

#endif  // ROSBAG2_CPP__CONVERTER_OPTIONS_HPP_
