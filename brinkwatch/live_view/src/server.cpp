// SPDX-License-Identifier: Apache-2.0

#include "brinkwatch_live_view/server.hpp"

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>

#include <chrono>
#include <cstdint>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "brinkwatch_live_view/protocol.hpp"
#include "client_session.hpp"
#include "latest_slot.hpp"

namespace live_view
{

namespace
{
namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

// How often the server's thread looks for new messages: well below a scanner's period.
constexpr auto kPollPeriod = std::chrono::milliseconds(5);
// A client that has not sent a full HTTP request within this time is dropped.
constexpr auto kRequestTimeout = std::chrono::seconds(10);
// Applied separately to the header and to the body of each request.
constexpr std::uint32_t kMaxRequestBytes = 8 * 1024;

// The clock's tick count plus a random number, so each run of the server gets a different session
// id.
std::string session_id()
{
  std::random_device random;
  return std::to_string(std::chrono::system_clock::now().time_since_epoch().count()) + "-" +
         std::to_string(random());
}
}  // namespace

struct Server::Impl
{
  // Channel ids are the specs' indices; `channels`, `encoders` and `slots` are parallel vectors
  // indexed by that id.
  Impl(ServerOptions server_options, std::vector<ChannelSpec> specs)
  : options(std::move(server_options)), acceptor(io), poll_timer(io), slots(specs.size())
  {
    for (std::size_t i = 0; i < specs.size(); ++i) {
      channels.push_back(ChannelInfo{
        static_cast<std::uint32_t>(i),
        specs[i].topic,
        specs[i].encoding,
        specs[i].schema_name,
        specs[i].schema_encoding,
        specs[i].schema});
      encoders.push_back(std::move(specs[i].encode));
    }
    info_text = server_info(options.name, session_id());
    beast::error_code error;
    const auto address = asio::ip::make_address(options.address, error);
    if (error) {
      throw std::runtime_error("live view address '" + options.address + "': " + error.message());
    }
    const tcp::endpoint endpoint(address, options.port);
    // Each step runs only if the ones before it succeeded; the first error stops the chain and is
    // thrown below.
    acceptor.open(endpoint.protocol(), error);
    if (!error) {
      acceptor.set_option(asio::socket_base::reuse_address(true), error);
    }
    if (!error) {
      acceptor.bind(endpoint, error);
    }
    if (!error) {
      acceptor.listen(asio::socket_base::max_listen_connections, error);
    }
    if (error) {
      throw std::runtime_error(
        "live view cannot listen on " + options.address + ":" + std::to_string(options.port) +
        ": " + error.message());
    }
    // Read back from the acceptor, so a requested port of 0 reports the port the system picked.
    bound_port = acceptor.local_endpoint().port();
    // Both handlers are queued before the thread starts, so `io.run()` has work and does not
    // return at once.
    accept();
    poll();
    thread = std::thread([this]() { io.run(); });
  }

  // Stopping first makes `io.run()` return, so the join cannot hang on a thread still serving
  // clients.
  ~Impl()
  {
    // With the thread gone, what it served can be closed from here; the handlers still pending
    // (and the clients they hold) go with the io_context.
    io.stop();
    thread.join();
    beast::error_code ignored;
    acceptor.close(ignored);
    for (const auto & weak : clients) {
      if (auto client = weak.lock()) {
        client->close();
      }
    }
  }

  void accept()
  {
    // Re-arms after each connection and after every error except `operation_aborted`, which comes
    // from closing the acceptor.
    acceptor.async_accept(io, [this](beast::error_code error, tcp::socket socket) {
      if (error) {
        if (error != asio::error::operation_aborted) {
          accept();
        }
        return;
      }
      read_request(std::make_shared<beast::tcp_stream>(std::move(socket)));
      accept();
    });
  }

  void read_request(const std::shared_ptr<beast::tcp_stream> & stream)
  {
    // The buffer and parser are shared with the handler so they live until the read completes; on
    // a timeout, size limit or error the stream is simply released.
    auto buffer = std::make_shared<beast::flat_buffer>();
    auto parser = std::make_shared<http::request_parser<http::string_body>>();
    parser->header_limit(kMaxRequestBytes);
    parser->body_limit(kMaxRequestBytes);
    stream->expires_after(kRequestTimeout);
    http::async_read(
      *stream,
      *buffer,
      *parser,
      [this, stream, buffer, parser](beast::error_code error, std::size_t) {
        if (error) {
          return;
        }
        answer(stream, parser->get());
      });
  }

  void respond(
    const std::shared_ptr<beast::tcp_stream> & stream,
    http::status code,
    const std::string & type,
    std::string body)
  {
    // HTTP/1.1 with keep-alive off; the socket is shut down once the write ends, whether it
    // succeeded or not.
    auto response = std::make_shared<http::response<http::string_body>>(code, 11);
    response->set(http::field::content_type, type);
    response->set(http::field::cache_control, "no-store");
    response->keep_alive(false);
    response->body() = std::move(body);
    response->prepare_payload();
    http::async_write(*stream, *response, [stream, response](beast::error_code, std::size_t) {
      beast::error_code ignored;
      stream->socket().shutdown(tcp::socket::shutdown_both, ignored);
    });
  }

  void answer(
    const std::shared_ptr<beast::tcp_stream> & stream,
    const http::request<http::string_body> & request)
  {
    if (beast::websocket::is_upgrade(request)) {
      // An upgrade needs a known subprotocol, or it gets a 400.
      const auto subprotocol =
        choose_subprotocol(std::string(request[http::field::sec_websocket_protocol]));
      if (!subprotocol) {
        respond(
          stream,
          http::status::bad_request,
          "text/plain",
          "offer the WebSocket subprotocol foxglove.websocket.v1 or foxglove.sdk.v1\n");
        return;
      }
      // Closed sessions are pruned before counting, so they do not use up the limit.
      prune_clients();
      if (clients.size() >= options.max_clients) {
        respond(
          stream, http::status::service_unavailable, "text/plain", "too many live view clients\n");
        return;
      }
      // The TCP stream moves into the session, which does the handshake itself.
      auto client = std::make_shared<ClientSession>(
        std::move(*stream), channels.size(), options.max_inbound_bytes, channels);
      clients.push_back(client);
      client->start(request, *subprotocol, info_text);
      return;
    }
    // Only GET "/" serves the page, and only if a page is set; everything else gets a 404.
    if (request.method() == http::verb::get && request.target() == "/" && !options.page.empty()) {
      respond(stream, http::status::ok, "text/html; charset=utf-8", options.page);
      return;
    }
    respond(stream, http::status::not_found, "text/plain", "not found\n");
  }

  void prune_clients()
  {
    // Keeps only the sessions that still exist and are open.
    std::vector<std::weak_ptr<ClientSession>> alive;
    for (const auto & weak : clients) {
      if (auto client = weak.lock(); client && client->open()) {
        alive.push_back(weak);
      }
    }
    clients = std::move(alive);
  }

  /// Takes each channel's newest message, encodes it once and hands it to every client.
  void poll()
  {
    // `take` empties the slot, so a sample taken while no client is connected is gone and is never
    // sent later.
    for (std::size_t channel = 0; channel < slots.size(); ++channel) {
      auto sample = slots[channel].take();
      if (!sample) {
        continue;
      }
      prune_clients();
      if (clients.empty()) {
        continue;
      }
      // Encoded once and shared by every client, whatever the number of clients.
      auto encoded = std::make_shared<Encoded>();
      encoded->receive_time_ns = sample->receive_time_ns;
      try {
        encoders[channel](sample->message.get(), encoded->messages);
      } catch (const std::exception &) {
        // A message the encoder refuses (too large for CDR) is not shown; the guard goes on.
        continue;
      }
      if (encoded->messages.empty()) {
        continue;
      }
      for (const auto & weak : clients) {
        if (auto client = weak.lock()) {
          client->deliver(channel, encoded);
        }
      }
    }
    // Re-armed after the work is done, so the period is 5 ms plus the time spent; an error, such
    // as `operation_aborted` once `io` stops, ends the loop.
    poll_timer.expires_after(kPollPeriod);
    poll_timer.async_wait([this](beast::error_code error) {
      if (!error) {
        poll();
      }
    });
  }

  ServerOptions options;
  // Declared before `acceptor` and `poll_timer`, which are constructed from it in member order.
  asio::io_context io;
  tcp::acceptor acceptor;
  asio::steady_timer poll_timer;
  std::vector<ChannelInfo> channels;
  std::vector<Encoder> encoders;
  // Written by `offer` on producer threads, each under its own lock, and read by `poll` on the
  // server's thread.
  std::vector<LatestSlot> slots;
  std::string info_text;
  std::uint16_t bound_port{0};
  /// Touched on the server's thread only.
  std::vector<std::weak_ptr<ClientSession>> clients;
  // Declared last and started at the end of the constructor, once everything it uses is set up.
  std::thread thread;
};

Server::Server(ServerOptions options, std::vector<ChannelSpec> channels)
: impl_(std::make_unique<Impl>(std::move(options), std::move(channels)))
{
}

Server::~Server() = default;

std::uint16_t Server::port() const
{
  return impl_->bound_port;
}

// Runs on the producer's thread and only takes the slot's lock; an out-of-range channel or a null
// message is silently dropped.
void Server::offer(
  std::size_t channel, std::shared_ptr<const void> message, std::uint64_t receive_time_ns)
{
  if (channel < impl_->slots.size() && message) {
    impl_->slots[channel].put(std::move(message), receive_time_ns);
  }
}

// For each channel, how many messages were replaced in its slot before `poll` took them.
std::vector<std::uint64_t> Server::replaced_in_slot() const
{
  std::vector<std::uint64_t> counts;
  for (const auto & slot : impl_->slots) {
    counts.push_back(slot.replaced());
  }
  return counts;
}

}  // namespace live_view
