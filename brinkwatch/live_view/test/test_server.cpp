// SPDX-License-Identifier: Apache-2.0
// The server on loopback with an in-process Beast client: handshake, subscriptions, the frames
// sent, and a client that stops reading while messages keep coming.

#include <gtest/gtest.h>

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "brinkwatch_live_view/ros_channels.hpp"
#include "brinkwatch_live_view/server.hpp"
#include "latest_slot.hpp"
#include "std_msgs/msg/header.hpp"

namespace
{

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using nlohmann::json;
using std_msgs::msg::Header;
using tcp = asio::ip::tcp;

// With port 0 the OS picks a free port, which tests read back through port(). The only channel,
// "/header", carries std_msgs Header, so it is channel 0. max_clients caps the WebSocket clients
// served at once.
std::unique_ptr<live_view::Server> make_server(std::size_t max_clients = 8)
{
  live_view::ServerOptions options;
  options.port = 0;
  options.max_clients = max_clients;
  options.page = "<html>page</html>";
  return std::make_unique<live_view::Server>(
    options, std::vector<live_view::ChannelSpec>{live_view::ros_channel<Header>("/header")});
}

// Type-erased, as offer takes it. The padding dots lengthen frame_id so a test can make frames of
// a chosen size.
std::shared_ptr<const void> header(const std::string & frame, std::size_t padding = 0)
{
  auto message = std::make_shared<Header>();
  message->frame_id = frame + std::string(padding, '.');
  message->stamp.sec = 12;
  return message;
}

/// A blocking client of the protocol.
class Client
{
public:
  // The decorator adds the requested subprotocol to the upgrade request. The server's reply lands
  // in response_, so a test can read the subprotocol it chose.
  Client(std::uint16_t port, const std::string & subprotocol) : ws_(io_)
  {
    ws_.next_layer().connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), port));
    ws_.set_option(websocket::stream_base::decorator([subprotocol](websocket::request_type & r) {
      r.set(http::field::sec_websocket_protocol, subprotocol);
    }));
    ws_.handshake(response_, "127.0.0.1", "/");
  }

  /// The next message: text as JSON, binary as {"binary": bytes}.
  json next(std::vector<std::uint8_t> * binary = nullptr)
  {
    beast::flat_buffer buffer;
    // Blocks until a whole message has arrived; got_text then tells a text frame from a binary
    // one.
    ws_.read(buffer);
    const std::string data = beast::buffers_to_string(buffer.data());
    if (ws_.got_text()) {
      return json::parse(data);
    }
    if (binary != nullptr) {
      binary->assign(data.begin(), data.end());
    }
    // Binary frames carry no "op" key, which is how callers tell them from status messages.
    return json{{"binary", data.size()}};
  }

  void send(const json & message)
  {
    // Client requests go out as text frames holding the JSON dump.
    ws_.text(true);
    ws_.write(asio::buffer(message.dump()));
  }

  websocket::response_type response_;
  // Declared before ws_, so it is built first and outlives the stream that uses it.
  asio::io_context io_;
  websocket::stream<tcp::socket> ws_;
};

/// Status of an HTTP request or a refused upgrade to `port`.
unsigned http_status(std::uint16_t port, const std::string & subprotocol, std::string * body)
{
  asio::io_context io;
  tcp::socket socket(io);
  socket.connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), port));
  http::request<http::empty_body> request(http::verb::get, "/", 11);
  request.set(http::field::host, "127.0.0.1");
  // Without a subprotocol this is a plain page request. With one, it is a hand-built upgrade,
  // whose refusal comes back as an ordinary HTTP response.
  if (!subprotocol.empty()) {
    request.set(http::field::upgrade, "websocket");
    request.set(http::field::connection, "upgrade");
    request.set(http::field::sec_websocket_key, "dGhlIHNhbXBsZSBub25jZQ==");
    request.set(http::field::sec_websocket_version, "13");
    request.set(http::field::sec_websocket_protocol, subprotocol);
  }
  http::write(socket, request);
  beast::flat_buffer buffer;
  http::response<http::string_body> response;
  http::read(socket, buffer, response);
  if (body != nullptr) {
    *body = response.body();
  }
  return response.result_int();
}

TEST(Server, GreetsAdvertisesAndSendsSubscribedMessagesUnderBothNames)
{
  auto server = make_server();
  // Each accepted name runs the same sequence on a new connection.
  for (const char * name : {"foxglove.websocket.v1", "foxglove.sdk.v1"}) {
    SCOPED_TRACE(name);
    Client client(server->port(), name);
    EXPECT_EQ(client.response_[http::field::sec_websocket_protocol], name);
    // serverInfo and then advertise arrive right after the handshake, before any request.
    const json info = client.next();
    EXPECT_EQ(info["op"], "serverInfo");
    const json advertise = client.next();
    ASSERT_EQ(advertise["op"], "advertise");
    EXPECT_EQ(advertise["channels"][0]["schemaName"], "std_msgs/msg/Header");

    client.send({{"op", "subscribe"}, {"subscriptions", {{{"id", 42}, {"channelId", 0}}}}});
    // The pause gives the server time to register the subscription before the message is offered.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    server->offer(0, header("laser"), 0x0102030405060708ULL);
    std::vector<std::uint8_t> frame;
    client.next(&frame);
    std::vector<std::vector<std::uint8_t>> expected;
    live_view::append_cdr(*std::static_pointer_cast<const Header>(header("laser")), expected);
    // Frame layout: byte 0 is opcode 0x01, and bytes 1 to 4 hold subscription id 42, low byte
    // first. Bytes 5 to 12 hold the receive time, low byte 0x08 first and 0x01 last. The CDR
    // payload follows, equal to append_cdr's output for the same message.
    ASSERT_EQ(frame.size(), 13 + expected[0].size());
    EXPECT_EQ(frame[0], 0x01);
    EXPECT_EQ(frame[1], 42);
    EXPECT_EQ(frame[5], 0x08);
    EXPECT_EQ(frame[12], 0x01);
    EXPECT_EQ(std::vector<std::uint8_t>(frame.begin() + 13, frame.end()), expected[0]);

    // Anything but subscribe and unsubscribe is answered with an error status.
    client.send({{"op", "setParameters"}, {"parameters", json::array()}});
    const json refused = client.next();
    EXPECT_EQ(refused["op"], "status");
    EXPECT_EQ(refused["level"], 2);
  }
}

TEST(Server, RefusesUnknownSubprotocolsAndClientsBeyondTheCapAndServesThePage)
{
  // Capped at one client. A plain GET gets 200 and the page, and an unknown subprotocol gets 400.
  // Reading first's serverInfo shows its upgrade is complete, so a second upgrade meets the cap
  // and gets 503.
  auto server = make_server(1);
  std::string body;
  EXPECT_EQ(http_status(server->port(), "", &body), 200U);
  EXPECT_EQ(body, "<html>page</html>");
  EXPECT_EQ(http_status(server->port(), "foxglove.websocket.v2", nullptr), 400U);
  Client first(server->port(), "foxglove.websocket.v1");
  first.next();
  EXPECT_EQ(http_status(server->port(), "foxglove.websocket.v1", nullptr), 503U);
}

TEST(Server, AClientThatStopsReadingGetsTheNewestMessageAndHearsWhatItMissed)
{
  auto server = make_server();
  Client client(server->port(), "foxglove.websocket.v1");
  client.next();
  client.next();
  client.send({{"op", "subscribe"}, {"subscriptions", {{{"id", 1}, {"channelId", 0}}}}});
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  // 64 KiB messages, far more than the socket buffers hold, while the client reads nothing.
  constexpr int kOffered = 400;
  for (int i = 0; i < kOffered; ++i) {
    server->offer(0, header("m" + std::to_string(i) + ":", std::size_t{64} * 1024), 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  // Receive time 2 and a short frame_id make this frame small, and the read loop below stops on
  // it.
  server->offer(0, header("last"), 2);

  bool told = false;
  std::size_t received = 0;
  for (;;) {
    std::vector<std::uint8_t> frame;
    const json message = client.next(&frame);
    // Text messages here must be warnings (level 1) that name the topic and report frames the
    // client missed. Binary frames are counted.
    if (message.contains("op")) {
      EXPECT_EQ(message["op"], "status");
      EXPECT_EQ(message["level"], 1);
      EXPECT_NE(message["message"].get<std::string>().find("on /header"), std::string::npos);
      told = true;
      continue;
    }
    ++received;
    // Every padded frame is over 64 KiB, while "last" is only a few dozen bytes, so any frame
    // under 200 bytes is the final one.
    if (frame.size() < 200) {
      break;  // the small last message came through
    }
  }
  EXPECT_TRUE(told);
  // Fewer frames than offered shows that older messages were replaced rather than all queued.
  EXPECT_LT(received, static_cast<std::size_t>(kOffered));
}

TEST(LatestSlot, KeepsOnlyTheNewestAndCountsWhatItReplaced)
{
  // Three puts with no take between them keep only the third. replaced() counts the two that were
  // overwritten, and take() leaves the slot empty.
  live_view::LatestSlot slot;
  EXPECT_FALSE(slot.take());
  slot.put(std::make_shared<int>(1), 10);
  slot.put(std::make_shared<int>(2), 20);
  slot.put(std::make_shared<int>(3), 30);
  auto taken = slot.take();
  ASSERT_TRUE(taken);
  EXPECT_EQ(*std::static_pointer_cast<const int>(taken->message), 3);
  EXPECT_EQ(taken->receive_time_ns, 30U);
  EXPECT_EQ(slot.replaced(), 2U);
  EXPECT_FALSE(slot.take());
}

}  // namespace
