// SPDX-License-Identifier: Apache-2.0

#ifndef BRINKWATCH_LIVE_VIEW__SERVER_HPP_
#define BRINKWATCH_LIVE_VIEW__SERVER_HPP_

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace live_view
{

/// Turns one offered message into the bytes of one or more messages on the wire (a batch of
/// markers becomes one message per marker). Runs on the server's thread, never the producer's.
using Encoder =
  std::function<void(const void * message, std::vector<std::vector<std::uint8_t>> & wire)>;

/// A channel the server advertises, with the encoder of what is offered on it.
struct ChannelSpec
{
  std::string topic;
  std::string encoding;
  std::string schema_name;
  std::string schema_encoding;
  std::string schema;
  Encoder encode;
};

struct ServerOptions
{
  /// Loopback by default: the protocol has no authentication.
  std::string address{"127.0.0.1"};
  /// 0 picks a free port (see Server::port()).
  std::uint16_t port{0};
  /// Shown to clients in serverInfo.
  std::string name{"brinkwatch"};
  /// Connections beyond this are refused (HTTP 503).
  std::size_t max_clients{8};
  /// Largest client message; a larger one closes its connection.
  std::size_t max_inbound_bytes{std::size_t{16} * 1024};
  /// What GET / answers (text/html); empty answers 404.
  std::string page;
};

/// A read-only Foxglove WebSocket server, and the page of GET /, on one port and one thread.
/**
 * Producers offer messages from any thread without ever waiting on a client: each channel keeps
 * only its newest message, which the server's thread picks up, encodes once and hands to the
 * clients subscribed to it. A client slower than the data gets the latest message when it can
 * take one, and a status saying how many it missed; what the server holds per client is bounded
 * by one message per channel.
 */
class Server
{
public:
  /// Binds and starts serving. Throws std::runtime_error when the address cannot be bound.
  Server(ServerOptions options, std::vector<ChannelSpec> channels);
  ~Server();

  Server(const Server &) = delete;
  Server & operator=(const Server &) = delete;

  /// The port bound.
  std::uint16_t port() const;

  /// The newest message of the channel at `channel` (its index in the constructor's list),
  /// received at `receive_time_ns` (nanoseconds since the epoch). Never blocks on clients; an
  /// index out of range is ignored.
  void offer(
    std::size_t channel, std::shared_ptr<const void> message, std::uint64_t receive_time_ns);

  /// Messages offered that were replaced before the server's thread took them, per channel.
  std::vector<std::uint64_t> replaced_in_slot() const;

private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace live_view

#endif  // BRINKWATCH_LIVE_VIEW__SERVER_HPP_
