// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "rclcpp/detail/domain_participant.hpp"
#include "rclcpp/logger.hpp"
#include "rclcpp/node_interfaces/node_base_interface.hpp"
#include "rclcpp/service.hpp"

namespace rclcpp
{

ServiceBase::ServiceBase(
  node_interfaces::NodeBaseInterface * node_base,
  const std::string & service_name,
  const rosidl_message_type_support_t & request_type_support,
  const rosidl_message_type_support_t & response_type_support,
  const rclcpp::QoS & qos)
: service_name_(node_base->resolve_topic_or_service_name(service_name, true))
{
  auto participant = node_base->get_participant();
  detail::EndpointOptions options;
  // The request reader and the reply writer share one serviceid tag in their user data.
  options.user_data = "serviceid=" + participant->next_endpoint_id() + ";";
  request_reader_ = std::make_unique<detail::RawReader>(
    participant, "rq" + service_name_ + "Request", &request_type_support, qos, options);
  rclcpp::QoS reply_qos = qos;
  // Only the reply side is capped. For example, keep-all or a depth above kReplyHistoryDepth
  // becomes keep_last(kReplyHistoryDepth), while requests keep the QoS as given.
  if (qos.history() == HistoryPolicy::KeepAll || qos.depth() > kReplyHistoryDepth) {
    reply_qos.keep_last(kReplyHistoryDepth);
  }
  reply_writer_ = std::make_unique<detail::RawWriter>(
    participant, "rr" + service_name_ + "Reply", &response_type_support, reply_qos, options);
  reader_registration_ = std::make_unique<detail::GraphEndpointRegistration>(
    participant, node_base, request_reader_->guid(), true);
  writer_registration_ = std::make_unique<detail::GraphEndpointRegistration>(
    participant, node_base, reply_writer_->guid(), false);
  // A newly matched reply reader triggers the event, waking the waiter so that held replies can be
  // sent.
  reply_writer_->set_match_callback([this] { reply_reader_matched_.trigger(); });
}

ServiceBase::~ServiceBase()
{
  // The callback captures this, so it is cleared before the writer, which could still call it, is
  // destroyed.
  reply_writer_->set_match_callback({});
}

const char * ServiceBase::get_service_name() const
{
  return service_name_.c_str();
}

int32_t ServiceBase::wait_entity() const
{
  return request_reader_->wait_entity();
}

// Returns false when no request is ready. On success origin holds the header and the sending
// writer's handle, which send_response needs later.
bool ServiceBase::take_request(void * request, RequestOrigin & origin)
{
  detail::SampleInfo info;
  if (!request_reader_->take(request, &origin.header, &info)) {
    return false;
  }
  origin.publication_handle = info.publication_handle;
  return true;
}

std::vector<int32_t> ServiceBase::wait_entities() const
{
  // The request reader signals new requests; the match event signals that a held reply may now be
  // deliverable.
  return {request_reader_->wait_entity(), reply_reader_matched_.handle()};
}

void ServiceBase::send_response(const RequestOrigin & origin, const void * response)
{
  const auto writer_user_data =
    request_reader_->matched_writer_user_data(origin.publication_handle);
  if (!writer_user_data) {
    return;  // the client is gone; nobody would read the reply
  }
  // Discovery of the client's reply reader may lag behind its request; a reply written before
  // the match would never reach it, so it is held until the match. Clients without an id are
  // answered straight away.
  const auto client_id = detail::user_data_value(*writer_user_data, "clientid");
  // The reply is serialized now, because the caller's response object need not outlive this call.
  if (client_id && !reply_reader_matched(*client_id)) {
    hold_reply(*client_id, reply_writer_->serialize(response, &origin.header));
    return;
  }
  answer_waiting_clients();  // earlier replies first
  reply_writer_->write(response, &origin.header);
}

bool ServiceBase::answer_waiting_clients()
{
  // The event is reset before scanning, so a match arriving during the scan fires it again instead
  // of being lost.
  reply_reader_matched_.reset();
  if (waiting_replies_.empty()) {
    return false;
  }
  std::vector<std::string> matched_ids;
  for (const std::string & user_data : reply_writer_->matched_reader_user_data()) {
    if (auto id = detail::user_data_value(user_data, "clientid")) {
      matched_ids.push_back(std::move(*id));
    }
  }
  const auto now = std::chrono::steady_clock::now();
  bool acted = false;
  // Each held reply is sent if its client's reader has matched, dropped with a warning once its
  // deadline has passed, or else kept. The return value says whether any reply was sent or
  // dropped.
  for (auto it = waiting_replies_.begin(); it != waiting_replies_.end();) {
    const bool matched =
      std::find(matched_ids.begin(), matched_ids.end(), it->client_id) != matched_ids.end();
    if (!matched && now < it->deadline) {
      ++it;
      continue;
    }
    if (matched) {
      reply_writer_->write_serialized(it->sample.data(), it->sample.size());
    } else {
      detail::warn_throttled(
        reply_warnings_,
        "failed to send response to '" + service_name_ +
          "': the client's reply reader was not discovered in time");
    }
    // The byte counter must drop with every removal to stay the sum of the held sample sizes.
    waiting_reply_bytes_ -= it->sample.size();
    it = waiting_replies_.erase(it);
    acted = true;
  }
  return acted;
}

bool ServiceBase::reply_reader_matched(const std::string & client_id) const
{
  // A linear scan of the matched readers' clientid values; readers without a clientid never match.
  for (const std::string & user_data : reply_writer_->matched_reader_user_data()) {
    if (detail::user_data_value(user_data, "clientid") == client_id) {
      return true;
    }
  }
  return false;
}

void ServiceBase::hold_reply(const std::string & client_id, std::vector<uint8_t> sample)
{
  // A single reply over the byte limit could never fit, even with nothing else held, so it is
  // dropped at once.
  if (sample.size() > kMaxWaitingReplyBytes) {
    detail::warn_throttled(
      reply_warnings_,
      "failed to send response to '" + service_name_ +
        "': the client's reply reader is not discovered yet and the reply is too large to hold");
    return;
  }
  // The oldest give way: their clients are the likeliest never to show up.
  while (waiting_replies_.size() >= kMaxWaitingReplies ||
         waiting_reply_bytes_ + sample.size() > kMaxWaitingReplyBytes) {
    // Each eviction also warns. Because the sample fits alone, the loop stops at the latest when
    // nothing is held.
    waiting_reply_bytes_ -= waiting_replies_.front().sample.size();
    waiting_replies_.pop_front();
    detail::warn_throttled(
      reply_warnings_,
      "failed to send response to '" + service_name_ +
        "': too many replies are waiting for their clients' reply readers");
  }
  waiting_reply_bytes_ += sample.size();
  // The deadline is set when the reply is held, so each reply waits at most
  // kReplyDiscoveryTimeout.
  waiting_replies_.push_back(
    {client_id, std::move(sample), std::chrono::steady_clock::now() + kReplyDiscoveryTimeout});
}

rmw_request_id_t ServiceBase::to_request_id(const RequestOrigin & origin)
{
  // The 16-byte guid is built from 8 bytes of the writer handle followed by 8 bytes of the
  // publication handle.
  rmw_request_id_t id{};
  std::memcpy(id.writer_guid, &origin.header.writer_handle, 8);
  std::memcpy(id.writer_guid + 8, &origin.publication_handle, 8);
  id.sequence_number = origin.header.sequence_number;
  return id;
}

}  // namespace rclcpp
