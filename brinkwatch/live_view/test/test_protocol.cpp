// SPDX-License-Identifier: Apache-2.0
// The protocol's messages as this server writes them, and client requests however they come.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <vector>

#include "brinkwatch_live_view/protocol.hpp"

namespace
{

using live_view::Request;
using nlohmann::json;

TEST(Protocol, SubprotocolIsTheFirstOfferedThatIsSpoken)
{
  // Each pair is an offered protocol header value and the expected choice. The list case shows
  // items are trimmed and the first spoken one wins in offered order. The last cases show that
  // only exact names match, so v2 and a suffixed name give nullopt, which value_or turns into "".
  const std::vector<std::pair<std::string, std::string>> cases{
    {"foxglove.websocket.v1", "foxglove.websocket.v1"},
    {"foxglove.sdk.v1", "foxglove.sdk.v1"},
    {"other, foxglove.sdk.v1 ,foxglove.websocket.v1", "foxglove.sdk.v1"},
    {"foxglove.websocket.v2", ""},
    {"", ""},
    {"foxglove.websocket.v1x", ""},
  };
  for (const auto & [offered, chosen] : cases) {
    EXPECT_EQ(live_view::choose_subprotocol(offered).value_or(""), chosen) << offered;
  }
}

TEST(Protocol, ServerMessagesCarryTheFieldsClientsRead)
{
  // Arguments are the server name and the session id. The test also expects an empty capabilities
  // list, the cdr and json encodings, and humble as ROS_DISTRO.
  const json info = json::parse(live_view::server_info("brinkwatch", "s1"));
  EXPECT_EQ(info["op"], "serverInfo");
  EXPECT_EQ(info["name"], "brinkwatch");
  EXPECT_EQ(info["capabilities"], json::array());
  EXPECT_EQ(info["supportedEncodings"], json::array({"cdr", "json"}));
  EXPECT_EQ(info["metadata"]["ROS_DISTRO"], "humble");
  EXPECT_EQ(info["sessionId"], "s1");

  // One channel, in field order: id, topic, encoding, schema name, schema encoding and schema
  // text.
  const json advertise = json::parse(live_view::advertise(
    {{3, "/scan", "cdr", "sensor_msgs/msg/LaserScan", "ros2msg", "float32 angle_min\n"}}));
  EXPECT_EQ(advertise["op"], "advertise");
  ASSERT_EQ(advertise["channels"].size(), 1U);
  const json & channel = advertise["channels"][0];
  EXPECT_EQ(channel["id"], 3);
  EXPECT_EQ(channel["topic"], "/scan");
  EXPECT_EQ(channel["encoding"], "cdr");
  EXPECT_EQ(channel["schemaName"], "sensor_msgs/msg/LaserScan");
  EXPECT_EQ(channel["schemaEncoding"], "ros2msg");
  EXPECT_EQ(channel["schema"], "float32 angle_min\n");

  // A message that echoes hostile bytes still comes out as valid JSON.
  const json bad = json::parse(live_view::status(live_view::StatusLevel::kError, "op \xff\xfe"));
  EXPECT_EQ(bad["op"], "status");
  EXPECT_EQ(bad["level"], 2);
}

TEST(Protocol, MessageDataHeaderIsLittleEndian)
{
  // 13 bytes: opcode 0x01, then the 32-bit value low byte first (01 02 03 04), then the 64-bit
  // value low byte first (05 up to 0c).
  const auto header = live_view::message_data_header(0x04030201U, 0x0c0b0a0908070605ULL);
  EXPECT_EQ(header, (std::vector<std::uint8_t>{0x01, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
}

TEST(Protocol, EveryRequestIsClassifiedWithoutThrowing)
{
  struct Case
  {
    std::string text;
    Request::Kind kind;
  };
  // Only subscribe and unsubscribe are parsed. Other ops are kUnsupported, and their op name goes
  // in detail. Ids outside uint32 (-1, 2^32), fractions, strings, a non-array list, a null id, a
  // non-string op, a non-object root, truncated text, 2000 open brackets, invalid UTF-8 and empty
  // input must each give kMalformed without throwing.
  const std::vector<Case> cases{
    {R"({"op":"subscribe","subscriptions":[{"id":7,"channelId":0},{"id":8,"channelId":2}]})",
     Request::Kind::kSubscribe},
    {R"({"op":"unsubscribe","subscriptionIds":[7,8]})", Request::Kind::kUnsubscribe},
    {R"({"op":"advertise","channels":[]})", Request::Kind::kUnsupported},
    {R"({"op":"getParameters","parameterNames":[]})", Request::Kind::kUnsupported},
    {R"({"op":"subscribe","subscriptions":[{"id":-1,"channelId":0}]})", Request::Kind::kMalformed},
    {R"({"op":"subscribe","subscriptions":[{"id":4294967296,"channelId":0}]})",
     Request::Kind::kMalformed},
    {R"({"op":"subscribe","subscriptions":[{"id":1.5,"channelId":0}]})", Request::Kind::kMalformed},
    {R"({"op":"subscribe","subscriptions":[{"id":"1","channelId":0}]})", Request::Kind::kMalformed},
    {R"({"op":"subscribe","subscriptions":{}})", Request::Kind::kMalformed},
    {R"({"op":"unsubscribe","subscriptionIds":[null]})", Request::Kind::kMalformed},
    {R"({"op":7})", Request::Kind::kMalformed},
    {R"([1,2])", Request::Kind::kMalformed},
    {R"({"op":"subscribe")", Request::Kind::kMalformed},
    {std::string(2000, '['), Request::Kind::kMalformed},
    {"\xff\xfe", Request::Kind::kMalformed},
    {"", Request::Kind::kMalformed},
  };
  for (const auto & c : cases) {
    // The failure message is cut to 80 characters so the 2000-bracket case stays readable.
    EXPECT_EQ(live_view::parse_request(c.text).kind, c.kind) << c.text.substr(0, 80);
  }
  const Request subscribe = live_view::parse_request(cases[0].text);
  // Each subscription comes back as a pair of subscription id and channel id, in request order.
  EXPECT_EQ(
    subscribe.subscriptions,
    (std::vector<std::pair<std::uint32_t, std::uint32_t>>{{7, 0}, {8, 2}}));
  EXPECT_EQ(
    live_view::parse_request(cases[1].text).subscription_ids, (std::vector<std::uint32_t>{7, 8}));
  EXPECT_EQ(live_view::parse_request(cases[2].text).detail, "advertise");
}

}  // namespace
