// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#ifndef RCLCPP__WIRE__SERDATA_HPP_
#define RCLCPP__WIRE__SERDATA_HPP_

#include <cstddef>
#include <cstdint>
#include <string>

#include "dds/dds.h"
#include "dds/ddsi/ddsi_serdata.h"
#include "dds/ddsi/ddsi_sertype.h"

namespace rclcpp
{
namespace wire
{

/// Cyclone sees every ROS type as an opaque, key-less blob of classic CDR bytes; encoding and
/// decoding happen outside Cyclone with the introspection-driven codec. One sertype per DDS type
/// name is enough because the serdata carries nothing but bytes.
struct CdrSertype : ddsi_sertype
{
};

/// One sample: the encapsulation header and CDR body, zero-padded to a multiple of 4 bytes
/// (DDSI transmits the padded length). Immutable once handed to Cyclone: the same object is
/// shared between the writer history and local readers.
struct CdrSerdata : ddsi_serdata
{
  uint8_t * bytes = nullptr;
  uint32_t size = 0;
};

/// Sample type of dds_write() for code that has raw CDR bytes at hand (dds_take() fills a
/// std::string with the bytes instead). Our own endpoints go through dds_writecdr() and
/// dds_takecdr() and never copy through either.
struct RawCdrSample
{
  const uint8_t * data;
  size_t size;
};

/// New sertype with one reference owned by the caller (hand it to dds_create_topic_sertype).
CdrSertype * create_sertype(const std::string & dds_type_name);

/// New data serdata with an uninitialised buffer of `size` bytes (a multiple of 4).
CdrSerdata * create_serdata(const ddsi_sertype * type, uint32_t size);

}  // namespace wire
}  // namespace rclcpp

#endif  // RCLCPP__WIRE__SERDATA_HPP_
