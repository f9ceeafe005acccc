// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

// Encoding checks against byte strings written out by hand from the classic CDR rules (4-byte
// encapsulation 00 01 00 00, alignment from the first byte after it, strings with length
// including the NUL, sequences with a uint32 count, total padded to a multiple of 4).

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "builtin_interfaces/msg/time.hpp"
#include "geometry_msgs/msg/point.hpp"
#include "lifecycle_msgs/msg/transition_event.hpp"
#include "lifecycle_msgs/srv/change_state.hpp"
#include "lifecycle_msgs/srv/get_available_transitions.hpp"
#include "lifecycle_msgs/srv/get_state.hpp"
#include "quorvane_protocol/msg/exception_handle.hpp"
#include "rcl_interfaces/msg/parameter_event.hpp"
#include "rcl_interfaces/srv/get_parameters.hpp"
#include "rcl_interfaces/srv/list_parameters.hpp"
#include "rcl_interfaces/srv/set_parameters.hpp"
#include "rmw_dds_common/msg/participant_entities_info.hpp"
#include "sensor_msgs/msg/laser_scan.hpp"
#include "visualization_msgs/msg/marker.hpp"
#include "wire/cdr_test_helpers.hpp"

namespace
{

using cdr_test::decode;
using cdr_test::encode;
using Bytes = std::vector<uint8_t>;

// Joins the parts in the order given into one buffer, so each golden sample reads as a list of
// fields in wire order next to their body offsets.
Bytes concat(std::initializer_list<Bytes> parts)
{
  Bytes out;
  for (const Bytes & part : parts) {
    out.insert(out.end(), part.begin(), part.end());
  }
  return out;
}

// Prefix of every little-endian sample; the body offsets in the comments below count from the byte
// right after these four, which is also where alignment starts.
const Bytes kEncapsulationLE{0x00, 0x01, 0x00, 0x00};
const Bytes kFloatMinusOne{0x00, 0x00, 0x80, 0xbf};
const Bytes kFloatOne{0x00, 0x00, 0x80, 0x3f};
const Bytes kFloatHalf{0x00, 0x00, 0x00, 0x3f};
const Bytes kFloatQuarter{0x00, 0x00, 0x80, 0x3e};
const Bytes kFloatTwo{0x00, 0x00, 0x00, 0x40};
const Bytes kFloatFour{0x00, 0x00, 0x80, 0x40};
const Bytes kZero4{0x00, 0x00, 0x00, 0x00};
const Bytes kZero8{0, 0, 0, 0, 0, 0, 0, 0};
const Bytes kDoubleOne{0, 0, 0, 0, 0, 0, 0xf0, 0x3f};
const Bytes kDoubleHalf{0, 0, 0, 0, 0, 0, 0xe0, 0x3f};
// The length 1 counts only the NUL, so an empty string takes 5 bytes and a following 4-byte field
// needs 3 pad bytes, as seen after each use in kGoldenMarker.
const Bytes kEmptyString{0x01, 0x00, 0x00, 0x00, 0x00};

// Fields not set keep their defaults, and intensities stays empty, which gives the single zero
// count at the end of kGoldenScan.
sensor_msgs::msg::LaserScan golden_scan()
{
  sensor_msgs::msg::LaserScan scan;
  scan.header.stamp.sec = 1;
  scan.header.stamp.nanosec = 2;
  scan.header.frame_id = "laser";
  scan.angle_min = -1.0f;
  scan.angle_max = 1.0f;
  scan.angle_increment = 0.5f;
  scan.time_increment = 0.0f;
  scan.scan_time = 0.25f;
  scan.range_min = 0.5f;
  scan.range_max = 4.0f;
  scan.ranges = {1.0f, 2.0f};
  return scan;
}

// Offsets are in the body: frame_id is 4 length bytes plus "laser" and its NUL, 10 bytes from 8 to
// 18, so 2 pad bytes align angle_min to 20. ranges is a count plus two floats, 48 to 60, and
// intensities' count ends the body at 64, already a multiple of 4, so no tail padding follows.
const Bytes kGoldenScan = concat({
  kEncapsulationLE,
  {0x01, 0x00, 0x00, 0x00},                              // 0  header.stamp.sec
  {0x02, 0x00, 0x00, 0x00},                              // 4  header.stamp.nanosec
  {0x06, 0x00, 0x00, 0x00, 'l', 'a', 's', 'e', 'r', 0},  // 8  frame_id, length counts the NUL
  {0x00, 0x00},                                          // 18 pad to 4 for the first float
  kFloatMinusOne,                                        // 20 angle_min
  kFloatOne,                                             // 24 angle_max
  kFloatHalf,                                            // 28 angle_increment
  kZero4,                                                // 32 time_increment
  kFloatQuarter,                                         // 36 scan_time
  kFloatHalf,                                            // 40 range_min
  kFloatFour,                                            // 44 range_max
  {0x02, 0x00, 0x00, 0x00},
  kFloatOne,
  kFloatTwo,  // 48 ranges
  kZero4,     // 60 intensities: empty
});

// Only these fields differ from a default Marker; every other field is encoded from its default
// value, which the zero and empty-string entries of kGoldenMarker spell out.
visualization_msgs::msg::Marker golden_marker()
{
  visualization_msgs::msg::Marker marker;
  marker.ns = "a";
  marker.id = 7;
  marker.type = visualization_msgs::msg::Marker::SPHERE;
  marker.action = visualization_msgs::msg::Marker::ADD;
  marker.pose.position.x = 1.0;
  marker.scale.x = marker.scale.y = marker.scale.z = 0.5;
  marker.color.r = 1.0f;
  marker.color.a = 1.0f;
  marker.frame_locked = true;
  marker.text = "hi";
  return marker;
}

// The pose doubles need 8-byte alignment: action ends at 36, so 4 pad bytes move them to 40. Seven
// pose doubles then fill 40 to 96, three scale doubles 96 to 120, four color floats 120 to 136.
// The final bool ends at 225, and 3 bytes bring the sample to 228.
const Bytes kGoldenMarker = concat({
  kEncapsulationLE,
  kZero4,
  kZero4,                            // 0   header.stamp
  kEmptyString,                      // 8   header.frame_id
  {0, 0, 0},                         // 13  pad
  {0x02, 0x00, 0x00, 0x00, 'a', 0},  // 16  ns
  {0, 0},                            // 22  pad
  {0x07, 0x00, 0x00, 0x00},          // 24  id
  {0x02, 0x00, 0x00, 0x00},          // 28  type SPHERE
  kZero4,                            // 32  action ADD
  kZero4,                            // 36  pad to 8 for the doubles of pose
  kDoubleOne,
  kZero8,
  kZero8,  // 40  pose.position
  kZero8,
  kZero8,
  kZero8,
  kDoubleOne,  // 64  pose.orientation (w defaults to 1)
  kDoubleHalf,
  kDoubleHalf,
  kDoubleHalf,  // 96  scale
  kFloatOne,
  kZero4,
  kZero4,
  kFloatOne,  // 120 color
  kZero4,
  kZero4,        // 136 lifetime
  {0x01},        // 144 frame_locked
  {0, 0, 0},     // 145 pad
  kZero4,        // 148 points: empty
  kZero4,        // 152 colors: empty
  kEmptyString,  // 156 texture_resource
  {0, 0, 0},     // 161 pad
  kZero4,
  kZero4,                                 // 164 texture.header.stamp
  kEmptyString,                           // 172 texture.header.frame_id
  {0, 0, 0},                              // 177 pad
  kEmptyString,                           // 180 texture.format
  {0, 0, 0},                              // 185 pad
  kZero4,                                 // 188 texture.data: empty
  kZero4,                                 // 192 uv_coordinates: empty
  {0x03, 0x00, 0x00, 0x00, 'h', 'i', 0},  // 196 text
  {0},                                    // 203 pad
  kEmptyString,                           // 204 mesh_resource
  {0, 0, 0},                              // 209 pad
  kEmptyString,                           // 212 mesh_file.filename
  {0, 0, 0},                              // 217 pad
  kZero4,                                 // 220 mesh_file.data: empty
  {0x00},                                 // 224 mesh_use_embedded_materials
  {0, 0, 0},                              // 225 sample padded to a multiple of 4
});

TEST(CdrGolden, LaserScanMatchesHandEncodedBytes)
{
  // encode fills its buffer with 0xEE before serializing, so the zero pad bytes in the expected
  // sample only match if serialize writes every padding byte itself.
  EXPECT_EQ(encode(golden_scan()), kGoldenScan);
  sensor_msgs::msg::LaserScan decoded;
  // ASSERT rather than EXPECT, so a refused sample stops the test before the field comparison.
  ASSERT_EQ(decode(kGoldenScan, decoded), "");
  EXPECT_EQ(decoded, golden_scan());
}

TEST(CdrGolden, MarkerMatchesHandEncodedBytes)
{
  EXPECT_EQ(encode(golden_marker()), kGoldenMarker);
  visualization_msgs::msg::Marker decoded;
  ASSERT_EQ(decode(kGoldenMarker, decoded), "");
  EXPECT_EQ(decoded, golden_marker());
}

// The sample has none of the little-endian bytes of kEncapsulationLE and stores each integer most
// significant byte first; the string "x" takes length 2, 'x' and NUL, padded to 4 before the int32
// code.
TEST(CdrGolden, BigEndianSamplesAreDecoded)
{
  // ExceptionHandle from a big-endian host: header {sec 1, nanosec 2, frame_id "x"}, code -2.
  const Bytes sample{0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x02,
                     0x00, 0x00, 0x00, 0x02, 'x',  0,    0,    0,    0xff, 0xff, 0xff, 0xfe};
  quorvane_protocol::msg::ExceptionHandle decoded;
  ASSERT_EQ(decode(sample, decoded), "");
  EXPECT_EQ(decoded.header.stamp.sec, 1);
  EXPECT_EQ(decoded.header.stamp.nanosec, 2u);
  EXPECT_EQ(decoded.header.frame_id, "x");
  EXPECT_EQ(decoded.code, -2);
}

TEST(CdrGolden, TrailingPaddingIsIgnored)
{
  // Four extra zero bytes after a complete sample must not be read as an error, since padding may
  // follow the last field.
  Bytes padded = kGoldenScan;
  padded.insert(padded.end(), {0, 0, 0, 0});
  sensor_msgs::msg::LaserScan decoded;
  ASSERT_EQ(decode(padded, decoded), "");
  EXPECT_EQ(decoded, golden_scan());
}

TEST(CdrGolden, ServiceRequestHeaderPrecedesTheBody)
{
  lifecycle_msgs::srv::ChangeState::Request request;
  request.transition.id = 3;
  request.transition.label = "activate";
  const auto & members = cdr_test::members<lifecycle_msgs::srv::ChangeState::Request>();
  rclcpp::detail::RequestHeader header;
  header.writer_handle = 0x1122334455667788ULL;
  header.sequence_number = 42;
  // Passing true makes the size include the 16-byte request header, which serialize writes ahead
  // of the request fields when given a header.
  const size_t size = rclcpp::wire::serialized_size(members, &request, true);
  Bytes bytes(size);
  rclcpp::wire::serialize(members, &request, &header, bytes.data(), bytes.size());
  // The 64-bit handle appears low byte first; transition.id is one byte at 16, so 3 pad bytes
  // align the label's length to 20, and "activate" with its NUL (9 bytes) ends at 33, padded to
  // 36.
  const Bytes expected = concat({
    kEncapsulationLE,
    {0x88, 0x77, 0x66, 0x55, 0x44, 0x33, 0x22, 0x11},            // 0  writer handle
    {42, 0, 0, 0, 0, 0, 0, 0},                                   // 8  sequence number
    {0x03},                                                      // 16 transition.id
    {0, 0, 0},                                                   // 17 pad
    {0x09, 0, 0, 0, 'a', 'c', 't', 'i', 'v', 'a', 't', 'e', 0},  // 20 label
    {0, 0, 0},                                                   // 33 sample padding
  });
  EXPECT_EQ(bytes, expected);

  lifecycle_msgs::srv::ChangeState::Request decoded;
  rclcpp::detail::RequestHeader decoded_header;
  std::string error;
  // Decodes with a header pointer so the header is read back from the first 16 body bytes rather
  // than taken as message fields.
  ASSERT_TRUE(rclcpp::wire::deserialize(
    members, bytes.data(), bytes.size(), &decoded, &decoded_header, error))
    << error;
  EXPECT_EQ(decoded, request);
  EXPECT_EQ(decoded_header.writer_handle, header.writer_handle);
  EXPECT_EQ(decoded_header.sequence_number, 42);
}

// Names follow the pattern package, interface kind, "dds_", then the type name with a trailing
// underscore; a service request becomes the service name joined to "Request" by an underscore.
TEST(CdrTypeNames, FollowRos2Conventions)
{
  using rclcpp::wire::dds_type_name;
  EXPECT_EQ(
    dds_type_name(cdr_test::members<sensor_msgs::msg::LaserScan>()),
    "sensor_msgs::msg::dds_::LaserScan_");
  EXPECT_EQ(
    dds_type_name(cdr_test::members<lifecycle_msgs::srv::ChangeState::Request>()),
    "lifecycle_msgs::srv::dds_::ChangeState_Request_");
  EXPECT_EQ(
    dds_type_name(cdr_test::members<rmw_dds_common::msg::ParticipantEntitiesInfo>()),
    "rmw_dds_common::msg::dds_::ParticipantEntitiesInfo_");
}

// ---- round trips of every message type the system and the runtime carry ----

template<typename T>
void expect_round_trip(const T & message)
{
  // A fresh default object, so any field the decoder skips would show up as a difference from the
  // encoded message.
  T decoded;
  // ASSERT inside this helper only leaves the helper, so the calling test continues with its next
  // round trip after a failed decode.
  ASSERT_EQ(decode(encode(message), decoded), "");
  EXPECT_EQ(decoded, message);
}

TEST(CdrRoundTrip, LaserScanWithFullBeamCount)
{
  sensor_msgs::msg::LaserScan scan = golden_scan();
  // Both sequences get many elements so counts and float runs far beyond the golden sample's two
  // are checked.
  scan.ranges.resize(1081);
  scan.intensities.resize(1081);
  for (size_t i = 0; i < scan.ranges.size(); ++i) {
    scan.ranges[i] = 0.01f * static_cast<float>(i);
    // i % 7 keeps the intensities cycling through the values 0 to 6.
    scan.intensities[i] = static_cast<float>(i % 7);
  }
  // An infinite range checks that float bits go through unchanged rather than only finite values.
  scan.ranges[5] = std::numeric_limits<float>::infinity();
  expect_round_trip(scan);
}

TEST(CdrRoundTrip, MarkerWithEverySequence)
{
  visualization_msgs::msg::Marker marker = golden_marker();
  marker.header.frame_id = "map";
  // A negative seconds value checks the signed int32 of the duration.
  marker.lifetime.sec = -2;
  marker.lifetime.nanosec = 300000000;
  geometry_msgs::msg::Point p;
  p.x = 1.5;
  p.y = -2.5;
  // Two equal points and two colors exercise sequences of nested structs with doubles and floats.
  marker.points = {p, p};
  marker.colors.resize(2);
  marker.colors[1].g = 0.5f;
  marker.texture_resource = "file://t.png";
  marker.texture.format = "png";
  marker.texture.data = {1, 2, 3};
  marker.uv_coordinates.resize(3);
  marker.uv_coordinates[2].u = 0.25f;
  marker.mesh_file.filename = "m.dae";
  marker.mesh_file.data = {9, 8};
  // true makes the final byte of the sample nonzero, so the bool at the end is checked as well.
  marker.mesh_use_embedded_materials = true;
  expect_round_trip(marker);
}

TEST(CdrRoundTrip, ExceptionHandle)
{
  quorvane_protocol::msg::ExceptionHandle message;
  message.header.frame_id = "laser";
  // A seconds value this large still fits a signed 32-bit field, so the round trip is exact.
  message.header.stamp.sec = 1700000000;
  message.code = 3;
  expect_round_trip(message);
}

TEST(CdrRoundTrip, ParameterEventWithEveryValueKind)
{
  rcl_interfaces::msg::ParameterEvent event;
  event.node = "/guardian";
  event.stamp.sec = 5;
  rcl_interfaces::msg::Parameter p;
  p.name = "all";
  p.value.type = 9;
  p.value.bool_value = true;
  // 2 to the 40th cannot fit 32 bits, so this checks that the full int64 is kept, sign included.
  p.value.integer_value = -(1LL << 40);
  p.value.double_value = 0.1;
  p.value.string_value = "text";
  // 0 and 255 are both ends of the byte range.
  p.value.byte_array_value = {0, 255};
  p.value.bool_array_value = {true, false, true};
  p.value.integer_array_value = {1, -1};
  p.value.double_array_value = {2.5};
  // The empty middle string takes just its length 1 and NUL, placing "ccc" right after 5 bytes of
  // string data plus alignment.
  p.value.string_array_value = {"a", "", "ccc"};
  event.new_parameters = {p};
  // Two copies of the same parameter check that decoding one element does not disturb the next.
  event.changed_parameters = {p, p};
  expect_round_trip(event);
}

TEST(CdrRoundTrip, LifecycleMessagesAndServices)
{
  lifecycle_msgs::msg::TransitionEvent event;
  event.start_state.id = 2;
  event.start_state.label = "inactive";
  event.goal_state.id = 13;
  event.goal_state.label = "activating";
  expect_round_trip(event);

  lifecycle_msgs::srv::ChangeState::Response change;
  change.success = true;
  expect_round_trip(change);

  lifecycle_msgs::srv::GetState::Response state;
  state.current_state.id = 3;
  state.current_state.label = "active";
  expect_round_trip(state);
  // A default request with nothing set must still encode and decode to an equal value.
  expect_round_trip(lifecycle_msgs::srv::GetState::Request());

  lifecycle_msgs::srv::GetAvailableTransitions::Response transitions;
  // The first element stays default while the second carries labels, so empty and filled strings
  // follow each other in one sequence.
  transitions.available_transitions.resize(2);
  transitions.available_transitions[1].transition.label = "shutdown";
  transitions.available_transitions[1].goal_state.label = "shuttingdown";
  expect_round_trip(transitions);
}

TEST(CdrRoundTrip, ParticipantEntitiesInfo)
{
  rmw_dds_common::msg::ParticipantEntitiesInfo info;
  // i * 11 gives each gid byte a distinct value, so a swapped or shifted byte would be caught.
  for (size_t i = 0; i < info.gid.data.size(); ++i) {
    info.gid.data[i] = static_cast<uint8_t>(i * 11);
  }
  info.node_entities_info_seq.resize(2);
  info.node_entities_info_seq[0].node_namespace = "/";
  info.node_entities_info_seq[0].node_name = "guardian";
  info.node_entities_info_seq[0].writer_gid_seq.resize(3);
  // Writing index 23 sets the last byte of that gid, and the other node gets only a reader gid, so
  // sequences of empty and filled gid lists sit side by side.
  info.node_entities_info_seq[0].writer_gid_seq[2].data[23] = 0x7f;
  info.node_entities_info_seq[1].reader_gid_seq.resize(1);
  expect_round_trip(info);
}

TEST(CdrRoundTrip, ParameterServiceTypes)
{
  rcl_interfaces::srv::GetParameters::Request get;
  get.names = {"a", "b.c"};
  expect_round_trip(get);

  rcl_interfaces::srv::GetParameters::Response values;
  values.values.resize(2);
  values.values[0].type = 3;
  values.values[0].double_value = 1.25;
  expect_round_trip(values);

  rcl_interfaces::srv::SetParameters::Response results;
  results.results.resize(2);
  // A long reason string checks lengths well past the short labels used elsewhere.
  results.results[1].reason = "parameter 'x' cannot be set because it was not declared";
  expect_round_trip(results);

  rcl_interfaces::srv::ListParameters::Request list;
  list.prefixes = {"detector"};
  // depth is a 64-bit field after a string sequence, so it checks 8-byte alignment after
  // variable-length data.
  list.depth = 3;
  expect_round_trip(list);
}

}  // namespace
