// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#ifndef FASTDDS_PEER__LASER_SCAN_TYPE_HPP_
#define FASTDDS_PEER__LASER_SCAN_TYPE_HPP_

#include <fastdds/dds/topic/TopicDataType.hpp>

#include <functional>

#include "laser_scan_cdr.hpp"

namespace fastdds_peer
{

/// Registers LaserScan with Fast DDS under the DDS type name ROS 2 gives it, so a ROS 2 endpoint on
/// "rt/<topic>" matches ours. Keyless, no XTypes type information: matching is by names only.
class LaserScanType : public eprosima::fastdds::dds::TopicDataType
{
public:
  explicit LaserScanType(ByteOrder order);

  bool serialize(void * data, eprosima::fastrtps::rtps::SerializedPayload_t * payload) override;
  bool deserialize(eprosima::fastrtps::rtps::SerializedPayload_t * payload, void * data) override;
  std::function<uint32_t()> getSerializedSizeProvider(void * data) override;
  void * createData() override;
  void deleteData(void * data) override;
  bool getKey(
    void * data, eprosima::fastrtps::rtps::InstanceHandle_t * handle, bool force_md5) override;

private:
  ByteOrder order_;
};

}  // namespace fastdds_peer

#endif  // FASTDDS_PEER__LASER_SCAN_TYPE_HPP_
