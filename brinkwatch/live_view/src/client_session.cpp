// SPDX-License-Identifier: Apache-2.0

#include "client_session.hpp"

#include <array>
#include <string>
#include <utility>

namespace live_view
{

namespace
{
namespace beast = boost::beast;
namespace websocket = beast::websocket;

// Text messages waiting for a client that does not read; beyond this it is closed.
constexpr std::size_t kMaxQueuedTexts = 64;
// At most one dropped-messages status per connection each second.
constexpr auto kDropStatusInterval = std::chrono::seconds(1);
}  // namespace

// pending_ holds one slot per channel, and dropped_ holds one counter of messages replaced before
// they were sent.
ClientSession::ClientSession(
  beast::tcp_stream && stream,
  std::size_t channel_count,
  std::size_t max_inbound_bytes,
  const std::vector<ChannelInfo> & channels)
: ws_(std::move(stream)), channels_(channels), pending_(channel_count), dropped_(channel_count, 0)
{
  ws_.read_message_max(max_inbound_bytes);
}

void ClientSession::start(
  const beast::http::request<beast::http::string_body> & request,
  const std::string & subprotocol,
  const std::string & server_info_text)
{
  // Turns off the TCP stream's own deadline. The WebSocket's suggested server timeouts set next
  // take over.
  beast::get_lowest_layer(ws_).expires_never();
  ws_.set_option(websocket::stream_base::timeout::suggested(beast::role_type::server));
  // Echoes the chosen subprotocol in the handshake response.
  ws_.set_option(
    websocket::stream_base::decorator([subprotocol](websocket::response_type & response) {
      response.set(beast::http::field::sec_websocket_protocol, subprotocol);
    }));
  // The captured shared pointer keeps the session alive until the handshake completes.
  ws_.async_accept(request, [self = shared_from_this(), server_info_text](beast::error_code error) {
    if (error) {
      self->fail();
      return;
    }
    // Set before sending, because send_text drops text while the session is not open. Order:
    // serverInfo, then advertise, then the first read.
    self->open_ = true;
    self->send_text(server_info_text);
    self->send_text(advertise(self->channels_));
    self->read();
  });
}

void ClientSession::read()
{
  ws_.async_read(inbound_, [self = shared_from_this()](beast::error_code error, std::size_t bytes) {
    self->on_read(error, bytes);
  });
}

void ClientSession::on_read(beast::error_code error, std::size_t)
{
  if (error) {
    // Includes a message above read_message_max: the connection goes.
    fail();
    return;
  }
  if (ws_.got_text()) {
    handle(beast::buffers_to_string(inbound_.data()));
  } else {
    send_text(status(StatusLevel::kError, "binary client messages are not supported: read-only"));
  }
  // Empties the buffer so the next read starts clean.
  inbound_.consume(inbound_.size());
  // Handling may have closed the session, for example when the text queue overflowed. If so, no
  // new read is started.
  if (open_) {
    read();
  }
}

void ClientSession::handle(const std::string & text)
{
  const Request request = parse_request(text);
  switch (request.kind) {
    case Request::Kind::kSubscribe:
      for (const auto & [id, channel_id] : request.subscriptions) {
        // Channel ids are indexes into channels_.
        if (channel_id >= channels_.size()) {
          send_text(status(
            StatusLevel::kWarning, "no channel " + std::to_string(channel_id) + " to subscribe"));
        } else if (channel_of_.count(id) != 0 || subscription_of_.count(channel_id) != 0) {
          send_text(status(
            StatusLevel::kWarning,
            "subscription " + std::to_string(id) + " or channel " + std::to_string(channel_id) +
              " already in use"));
        } else {
          channel_of_[id] = channel_id;
          subscription_of_[channel_id] = id;
        }
      }
      break;
    case Request::Kind::kUnsubscribe:
      for (const auto id : request.subscription_ids) {
        const auto found = channel_of_.find(id);
        if (found == channel_of_.end()) {
          send_text(status(
            StatusLevel::kWarning, "no subscription " + std::to_string(id) + " to unsubscribe"));
          continue;
        }
        subscription_of_.erase(found->second);
        // Clears the slot so no queued message goes out after the unsubscribe.
        pending_[found->second] = Pending{};
        channel_of_.erase(found);
      }
      break;
    case Request::Kind::kUnsupported:
      send_text(status(
        StatusLevel::kError, "operation " + request.detail + " is not supported: read-only"));
      break;
    case Request::Kind::kMalformed:
      send_text(status(StatusLevel::kError, "malformed request: " + request.detail));
      break;
  }
}

void ClientSession::deliver(std::size_t channel, const std::shared_ptr<const Encoded> & message)
{
  if (!open_ || subscription_of_.count(channel) == 0) {
    return;
  }
  Pending & slot = pending_[channel];
  if (slot.message) {
    // Only the unsent part counts. For example, a batch of 5 with next at 2 adds 3.
    dropped_[channel] += slot.message->messages.size() - slot.next;
  }
  slot = Pending{message, 0};
  const auto now = std::chrono::steady_clock::now();
  // last_drop_status_ moves only when something was reported, so the first drop after a quiet
  // spell is reported at once.
  if (now - last_drop_status_ >= kDropStatusInterval) {
    std::string dropped;
    for (std::size_t i = 0; i < dropped_.size(); ++i) {
      if (dropped_[i] != 0) {
        dropped +=
          (dropped.empty() ? "" : ", ") + std::to_string(dropped_[i]) + " on " + channels_[i].topic;
        dropped_[i] = 0;
      }
    }
    if (!dropped.empty()) {
      last_drop_status_ = now;
      send_text(status(
        StatusLevel::kWarning,
        "dropped " + dropped +
          ": this connection is slower than the data, only the newest "
          "message of each channel is sent"));
    }
  }
  write_next();
}

// Texts queue without limit only up to kMaxQueuedTexts. A client that falls that far behind is
// closed.
void ClientSession::send_text(std::string text)
{
  if (!open_) {
    return;
  }
  if (texts_.size() >= kMaxQueuedTexts) {
    fail();
    return;
  }
  texts_.push_back(std::move(text));
  write_next();
}

// One write at a time. Queued texts always go before any message data.
void ClientSession::write_next()
{
  if (writing_ || !open_) {
    return;
  }
  auto done = [self = shared_from_this()](beast::error_code error, std::size_t) {
    self->writing_ = false;
    // message_in_flight_ kept the written bytes alive until now, even after their slot was
    // cleared.
    self->message_in_flight_.reset();
    if (error) {
      self->fail();
      return;
    }
    self->write_next();
  };
  if (!texts_.empty()) {
    text_in_flight_ = std::move(texts_.front());
    texts_.pop_front();
    writing_ = true;
    ws_.text(true);
    ws_.async_write(boost::asio::buffer(text_in_flight_), std::move(done));
    return;
  }
  // Round robin from the channel after the last one served, so a busy channel cannot starve the
  // others. With 3 channels and channel 1 served last, it tries 2, then 0, then 1.
  for (std::size_t turn = 0; turn < pending_.size(); ++turn) {
    const std::size_t channel = (next_channel_ + turn) % pending_.size();
    Pending & slot = pending_[channel];
    if (!slot.message) {
      continue;
    }
    message_in_flight_ = slot.message;
    const auto & bytes = slot.message->messages[slot.next];
    header_in_flight_ =
      message_data_header(subscription_of_.at(channel), slot.message->receive_time_ns);
    // Each call sends one element of a batch. The slot empties after the last element.
    if (++slot.next >= slot.message->messages.size()) {
      slot = Pending{};
    }
    // This may equal pending_.size(). The modulo above wraps it to 0.
    next_channel_ = channel + 1;
    writing_ = true;
    ws_.binary(true);
    // A single frame is sent, made of the header followed by the payload.
    const std::array<boost::asio::const_buffer, 2> frame{
      boost::asio::buffer(header_in_flight_), boost::asio::buffer(bytes)};
    ws_.async_write(frame, std::move(done));
    return;
  }
}

void ClientSession::close()
{
  if (!open_) {
    return;
  }
  // Cleared first, so every later send, read and write returns at once.
  open_ = false;
  beast::error_code ignored;
  // Shutdown errors are ignored, because the socket is closed right after either way.
  beast::get_lowest_layer(ws_).socket().shutdown(
    boost::asio::ip::tcp::socket::shutdown_both, ignored);
  beast::get_lowest_layer(ws_).close();
}

void ClientSession::fail()
{
  close();
}

}  // namespace live_view
