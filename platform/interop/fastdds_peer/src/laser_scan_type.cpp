// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#include "laser_scan_type.hpp"

#include <fastdds/rtps/common/SerializedPayload.h>

#include <iostream>
#include <string>

namespace fastdds_peer
{

namespace rtps = eprosima::fastrtps::rtps;

LaserScanType::LaserScanType(ByteOrder order) : order_(order)
{
  setName("sensor_msgs::msg::dds_::LaserScan_");
  // Only the first allocation of each pooled payload; the endpoints are told to grow payloads on
  // demand, as an unbounded type needs.
  m_typeSize = 1024;
  m_isGetKeyDefined = false;
  auto_fill_type_object(false);
  auto_fill_type_information(false);
}

bool LaserScanType::serialize(void * data, rtps::SerializedPayload_t * payload)
{
  const auto & scan = *static_cast<const LaserScan *>(data);
  const std::size_t size = serialized_size(scan);
  // The writer sizes each payload with getSerializedSizeProvider(), so this only trips on a bug.
  if (payload->max_size < size) {
    return false;
  }
  payload->length = static_cast<std::uint32_t>(
    fastdds_peer::serialize(scan, order_, reinterpret_cast<char *>(payload->data), size));
  payload->encapsulation = order_ == ByteOrder::kBigEndian ? CDR_BE : CDR_LE;
  return payload->length == size;
}

bool LaserScanType::deserialize(rtps::SerializedPayload_t * payload, void * data)
{
  const std::string error = fastdds_peer::deserialize(
    reinterpret_cast<const char *>(payload->data),
    payload->length,
    *static_cast<LaserScan *>(data));
  if (!error.empty()) {
    std::cerr << "fastdds_peer: dropped a LaserScan sample: " << error << std::endl;
    return false;
  }
  return true;
}

std::function<uint32_t()> LaserScanType::getSerializedSizeProvider(void * data)
{
  return [data]() {
    return static_cast<uint32_t>(serialized_size(*static_cast<const LaserScan *>(data)));
  };
}

void * LaserScanType::createData()
{
  return new LaserScan();
}

void LaserScanType::deleteData(void * data)
{
  delete static_cast<LaserScan *>(data);
}

bool LaserScanType::getKey(void *, rtps::InstanceHandle_t *, bool)
{
  return false;
}

}  // namespace fastdds_peer
