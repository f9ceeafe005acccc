// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#ifndef RCLCPP__DETAIL__RAW_ENDPOINTS_HPP_
#define RCLCPP__DETAIL__RAW_ENDPOINTS_HPP_

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "rclcpp/detail/domain_participant.hpp"
#include "rclcpp/qos.hpp"
#include "rclcpp/visibility_control.hpp"
#include "rosidl_runtime_c/message_type_support_struct.h"

namespace rclcpp
{
namespace detail
{

/// In-band header of service requests and replies on ROS 2's Cyclone wire: the 64-bit instance
/// handle of the client's request writer and the request's sequence number.
struct RequestHeader
{
  uint64_t writer_handle = 0;
  int64_t sequence_number = 0;
};

/// What the reader knows about a taken sample besides its content.
struct SampleInfo
{
  int64_t source_timestamp_ns = 0;
  /// Instance handle of the writer that sent it (local to this participant).
  uint64_t publication_handle = 0;
};

/// Options of a raw endpoint beyond its QoS.
struct EndpointOptions
{
  /// Bytes of the DDS USER_DATA QoS, e.g. "clientid=...;"; empty for none.
  std::string user_data;
  /// Ignore samples of writers of the same participant.
  bool ignore_local_publications = false;
};

/// A DDS writer for one topic whose message type is known only through its C++ introspection
/// type support. The topic name is the DDS name, already mangled ("rt/scan", "ros_discovery_info").
class RCLCPP_PUBLIC RawWriter
{
public:
  RawWriter(
    std::shared_ptr<DomainParticipant> participant,
    const std::string & dds_topic_name,
    const rosidl_message_type_support_t * type_support,
    const QoS & qos,
    const EndpointOptions & options = EndpointOptions());
  ~RawWriter();

  RawWriter(const RawWriter &) = delete;
  RawWriter & operator=(const RawWriter &) = delete;

  /// Serializes `message` (an object of the writer's type) and publishes it; services pass the
  /// request header that travels in front of the body. Throws RCLError if DDS refuses.
  void write(const void * message, const RequestHeader * header = nullptr);
  /// Publishes a complete CDR sample (encapsulation header included) as it is.
  void write_serialized(const uint8_t * data, size_t size);
  /// The complete CDR sample write() would publish, to be published later with
  /// write_serialized(). Throws RCLError if it is too large.
  std::vector<uint8_t> serialize(
    const void * message, const RequestHeader * header = nullptr) const;

  /// Calls `callback` on a DDS thread whenever a reader matches or unmatches this writer; keep
  /// it short and non-blocking. Replaces the previous one; an empty function stops the calls.
  void set_match_callback(std::function<void()> callback);

  size_t matched_count() const;
  /// Waits until every matched reliable reader has acknowledged everything written, at most
  /// `timeout` (negative: no limit). False when the time ran out.
  bool wait_for_acks(std::chrono::nanoseconds timeout) const;
  /// USER_DATA of every matched reader.
  std::vector<std::string> matched_reader_user_data() const;

  Guid guid() const;
  uint64_t instance_handle() const;
  int32_t handle() const;
  const std::string & topic_name() const;

private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

/// A DDS reader counterpart of RawWriter.
class RCLCPP_PUBLIC RawReader
{
public:
  RawReader(
    std::shared_ptr<DomainParticipant> participant,
    const std::string & dds_topic_name,
    const rosidl_message_type_support_t * type_support,
    const QoS & qos,
    const EndpointOptions & options = EndpointOptions());
  ~RawReader();

  RawReader(const RawReader &) = delete;
  RawReader & operator=(const RawReader &) = delete;

  /// Takes the oldest valid sample and decodes it into `message`, an initialised object of the
  /// reader's type. Malformed samples are dropped with a warning and the next one is tried.
  /// Returns false when no valid sample is left.
  bool take(void * message, RequestHeader * header = nullptr, SampleInfo * info = nullptr);
  /// Takes the oldest valid sample as it came, the complete CDR sample (encapsulation header
  /// included) in `sample`, without decoding it: what a recorder stores. Returns false when no
  /// sample is left.
  bool take_serialized(std::vector<uint8_t> & sample, SampleInfo * info = nullptr);

  size_t matched_count() const;
  /// USER_DATA of every matched writer.
  std::vector<std::string> matched_writer_user_data() const;
  /// USER_DATA of the matched writer with this instance handle; nullopt once it is gone.
  std::optional<std::string> matched_writer_user_data(uint64_t publication_handle) const;

  /// Read condition that triggers while samples are waiting; attach it to a WaitSet.
  int32_t wait_entity() const;
  Guid guid() const;
  uint64_t instance_handle() const;
  int32_t handle() const;
  const std::string & topic_name() const;

private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

/// Value of `key` in a "key=value;key=value;" USER_DATA string, as ROS 2 middlewares parse it.
RCLCPP_PUBLIC std::optional<std::string> user_data_value(
  const std::string & user_data, const std::string & key);

}  // namespace detail
}  // namespace rclcpp

#endif  // RCLCPP__DETAIL__RAW_ENDPOINTS_HPP_
