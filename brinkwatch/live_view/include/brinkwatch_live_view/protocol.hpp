// SPDX-License-Identifier: Apache-2.0

#ifndef BRINKWATCH_LIVE_VIEW__PROTOCOL_HPP_
#define BRINKWATCH_LIVE_VIEW__PROTOCOL_HPP_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace live_view
{

/// The WebSocket subprotocols this server speaks: two names of one protocol, the newer second.
constexpr const char * kSubprotocols[] = {"foxglove.websocket.v1", "foxglove.sdk.v1"};

/// The subprotocol to answer a client that offers `offered` (the Sec-WebSocket-Protocol header,
/// comma separated): the first one it offers that this server speaks; empty when none.
std::optional<std::string> choose_subprotocol(const std::string & offered);

/// A channel as advertised to clients.
struct ChannelInfo
{
  std::uint32_t id{0};
  std::string topic;
  /// "cdr" for ROS messages, "json" for the server's own.
  std::string encoding;
  std::string schema_name;
  /// "ros2msg" with encoding "cdr", "jsonschema" with "json".
  std::string schema_encoding;
  std::string schema;
};

/// Status levels of the protocol.
enum class StatusLevel : int { kInfo = 0, kWarning = 1, kError = 2 };

std::string server_info(const std::string & name, const std::string & session_id);
std::string advertise(const std::vector<ChannelInfo> & channels);
std::string status(StatusLevel level, const std::string & message);

/// A client's text message as far as this read-only server cares.
struct Request
{
  enum class Kind { kSubscribe, kUnsubscribe, kUnsupported, kMalformed };
  Kind kind{Kind::kMalformed};
  /// The op as sent (for kUnsupported), or what is wrong (for kMalformed).
  std::string detail;
  /// kSubscribe: (subscription id, channel id) pairs.
  std::vector<std::pair<std::uint32_t, std::uint32_t>> subscriptions;
  /// kUnsubscribe: subscription ids.
  std::vector<std::uint32_t> subscription_ids;
};

/// Parses one text message; every input gives a Request, never an exception.
Request parse_request(const std::string & text);

/// Size of the header of a Message Data frame: opcode, subscription id, receive time.
constexpr std::size_t kMessageDataHeaderSize = 1 + 4 + 8;

/// The header of a binary Message Data frame: 0x01, the subscription id (u32) and the receive
/// time in nanoseconds (u64), little-endian; the message's bytes follow it.
std::vector<std::uint8_t> message_data_header(std::uint32_t subscription_id, std::uint64_t time_ns);

}  // namespace live_view

#endif  // BRINKWATCH_LIVE_VIEW__PROTOCOL_HPP_
