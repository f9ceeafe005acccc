// SPDX-License-Identifier: Apache-2.0

#include "brinkwatch_live_view/protocol.hpp"

#include <nlohmann/json.hpp>

#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace live_view
{

namespace
{
using nlohmann::json;

// Strips spaces and tabs from both ends; text made only of these becomes empty.
std::string trim(const std::string & text)
{
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string::npos) {
    return "";
  }
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

/// A u32 id from a JSON value; empty for anything else (negative, fractional, too large, text).
std::optional<std::uint32_t> id_of(const json & value)
{
  // A value that fits in 64 bits but not in 32 is rejected as well: 4294967296 fails, 4294967295
  // passes.
  if (
    !value.is_number_unsigned() ||
    value.get<std::uint64_t>() > std::numeric_limits<std::uint32_t>::max()) {
    return std::nullopt;
  }
  return static_cast<std::uint32_t>(value.get<std::uint64_t>());
}

// A request of kind malformed carrying the reason in `detail`.
Request malformed(std::string why)
{
  Request request;
  request.kind = Request::Kind::kMalformed;
  request.detail = std::move(why);
  return request;
}
}  // namespace

// Splits the header on commas and returns the first offered name, in the client's order, that is
// in `kSubprotocols`. For "foo, foxglove.websocket.v1" it returns "foxglove.websocket.v1"; an
// empty or unmatched header gives nothing.
std::optional<std::string> choose_subprotocol(const std::string & offered)
{
  std::istringstream list(offered);
  std::string name;
  while (std::getline(list, name, ',')) {
    name = trim(name);
    for (const char * known : kSubprotocols) {
      if (name == known) {
        return name;
      }
    }
  }
  return std::nullopt;
}

std::string server_info(const std::string & name, const std::string & session_id)
{
  // Capabilities are an empty array, and the metadata holds a fixed ROS_DISTRO value.
  return json{
    {"op", "serverInfo"},
    {"name", name},
    {"capabilities", json::array()},
    {"supportedEncodings", json::array({"cdr", "json"})},
    {"metadata", {{"ROS_DISTRO", "humble"}}},
    {"sessionId", session_id}}
    .dump();
}

// One entry per channel carrying its id, topic, encoding and schema, all in a single advertise
// message.
std::string advertise(const std::vector<ChannelInfo> & channels)
{
  json list = json::array();
  for (const auto & channel : channels) {
    list.push_back({
      {"id", channel.id},
      {"topic", channel.topic},
      {"encoding", channel.encoding},
      {"schemaName", channel.schema_name},
      {"schema", channel.schema},
      {"schemaEncoding", channel.schema_encoding},
    });
  }
  return json{{"op", "advertise"}, {"channels", list}}.dump();
}

std::string status(StatusLevel level, const std::string & message)
{
  // Invalid UTF-8 in a message (a topic name echoed back) is replaced, not thrown on.
  return json{{"op", "status"}, {"level", static_cast<int>(level)}, {"message", message}}.dump(
    -1, ' ', false, json::error_handler_t::replace);
}

// Parses with exceptions turned off, so bad JSON yields a discarded value instead of throwing.
Request parse_request(const std::string & text)
{
  const json message = json::parse(text, nullptr, false);
  if (message.is_discarded() || !message.is_object()) {
    return malformed("not a JSON object");
  }
  const auto op = message.find("op");
  if (op == message.end() || !op->is_string()) {
    return malformed("no op");
  }
  Request request;
  const auto & name = op->get_ref<const std::string &>();
  if (name == "subscribe") {
    const auto list = message.find("subscriptions");
    if (list == message.end() || !list->is_array()) {
      return malformed("subscribe without a subscriptions array");
    }
    // Each request is all or nothing: one bad entry returns malformed, and the entries read before
    // it are dropped.
    for (const auto & entry : *list) {
      if (!entry.is_object() || !entry.contains("id") || !entry.contains("channelId")) {
        return malformed("a subscription without id and channelId");
      }
      const auto id = id_of(entry["id"]);
      const auto channel = id_of(entry["channelId"]);
      if (!id || !channel) {
        return malformed("a subscription id or channel id that is not a u32");
      }
      request.subscriptions.emplace_back(*id, *channel);
    }
    request.kind = Request::Kind::kSubscribe;
  } else if (name == "unsubscribe") {
    const auto list = message.find("subscriptionIds");
    if (list == message.end() || !list->is_array()) {
      return malformed("unsubscribe without a subscriptionIds array");
    }
    for (const auto & entry : *list) {
      const auto id = id_of(entry);
      if (!id) {
        return malformed("a subscription id that is not a u32");
      }
      request.subscription_ids.push_back(*id);
    }
    request.kind = Request::Kind::kUnsubscribe;
  } else {
    // Any other op is reported as unsupported, with its name in `detail` so it can be echoed back.
    request.kind = Request::Kind::kUnsupported;
    request.detail = name;
  }
  return request;
}

// The first byte is fixed at 0x01. Bytes 1–4 hold the subscription id and bytes 5–12 the time,
// both little-endian: id 0x01020304 is written as 04 03 02 01.
std::vector<std::uint8_t> message_data_header(std::uint32_t subscription_id, std::uint64_t time_ns)
{
  std::vector<std::uint8_t> header(kMessageDataHeaderSize);
  header[0] = 0x01;
  for (std::size_t i = 0; i < 4; ++i) {
    header[1 + i] = static_cast<std::uint8_t>(subscription_id >> (8 * i));
  }
  for (std::size_t i = 0; i < 8; ++i) {
    header[5 + i] = static_cast<std::uint8_t>(time_ns >> (8 * i));
  }
  return header;
}

}  // namespace live_view
