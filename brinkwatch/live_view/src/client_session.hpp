// SPDX-License-Identifier: Apache-2.0

#ifndef BRINKWATCH_LIVE_VIEW__SRC__CLIENT_SESSION_HPP_
#define BRINKWATCH_LIVE_VIEW__SRC__CLIENT_SESSION_HPP_

#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "brinkwatch_live_view/protocol.hpp"

namespace live_view
{

/// One channel's message as encoded for the wire, shared by every client that sends it.
struct Encoded
{
  std::vector<std::vector<std::uint8_t>> messages;
  std::uint64_t receive_time_ns{0};
};

/// One WebSocket client: its subscriptions and what is still to be sent to it.
/**
 * Lives on the server's thread only. At most one write is in flight; behind it wait the
 * protocol's text messages (a bounded queue: a client that lets it fill is closed) and, per
 * channel, only the newest message: a newer one replaces it and the replaced ones are counted
 * and named in a status at most once a second.
 */
class ClientSession : public std::enable_shared_from_this<ClientSession>
{
public:
  using Stream = boost::beast::websocket::stream<boost::beast::tcp_stream>;

  ClientSession(
    boost::beast::tcp_stream && stream,
    std::size_t channel_count,
    std::size_t max_inbound_bytes,
    const std::vector<ChannelInfo> & channels);

  /// Completes the handshake of `request` with `subprotocol`, then greets the client.
  void start(
    const boost::beast::http::request<boost::beast::http::string_body> & request,
    const std::string & subprotocol,
    const std::string & server_info_text);

  /// Hands the channel's newest message to the client, if it subscribed to it.
  void deliver(std::size_t channel, const std::shared_ptr<const Encoded> & message);
  bool open() const
  {
    return open_;
  }
  void close();

private:
  struct Pending
  {
    std::shared_ptr<const Encoded> message;
    std::size_t next{0};
  };

  void read();
  void on_read(boost::beast::error_code error, std::size_t bytes);
  void handle(const std::string & text);
  void send_text(std::string text);
  void write_next();
  void fail();

  Stream ws_;
  boost::beast::flat_buffer inbound_;
  const std::vector<ChannelInfo> & channels_;
  bool open_{false};
  bool writing_{false};
  std::deque<std::string> texts_;
  std::string text_in_flight_;
  std::vector<std::uint8_t> header_in_flight_;
  std::shared_ptr<const Encoded> message_in_flight_;
  std::vector<Pending> pending_;
  std::size_t next_channel_{0};
  /// channel -> subscription id, and the reverse.
  std::map<std::size_t, std::uint32_t> subscription_of_;
  std::map<std::uint32_t, std::size_t> channel_of_;
  std::vector<std::uint64_t> dropped_;
  std::chrono::steady_clock::time_point last_drop_status_{};
};

}  // namespace live_view

#endif  // BRINKWATCH_LIVE_VIEW__SRC__CLIENT_SESSION_HPP_
