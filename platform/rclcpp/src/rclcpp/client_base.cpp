// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#include <atomic>
#include <chrono>
#include <memory>
#include <set>
#include <string>

#include "rclcpp/client.hpp"
#include "rclcpp/detail/domain_participant.hpp"
#include "rclcpp/node_interfaces/node_base_interface.hpp"

namespace rclcpp
{

namespace
{
// Sequence numbers come from one counter for all clients of the process, as peers expect.
std::atomic<int64_t> request_sequence_number{0};

// Collects the value stored under `key` in each user-data item. Items without that key add
// nothing, and duplicate ids collapse into one.
std::set<std::string> ids_of(const std::vector<std::string> & user_data, const char * key)
{
  std::set<std::string> ids;
  for (const std::string & item : user_data) {
    if (auto id = detail::user_data_value(item, key)) {
      ids.insert(*id);
    }
  }
  return ids;
}
}  // namespace

ClientBase::ClientBase(
  node_interfaces::NodeBaseInterface * node_base,
  const std::string & service_name,
  const rosidl_message_type_support_t & request_type_support,
  const rosidl_message_type_support_t & response_type_support,
  const rclcpp::QoS & qos)
: context_(node_base->get_context()),
  service_name_(node_base->resolve_topic_or_service_name(service_name, true))
{
  // Both endpoints carry the same "clientid=" user data, which lets a peer tie the request and
  // reply streams to one client.
  auto participant = node_base->get_participant();
  detail::EndpointOptions options;
  options.user_data = "clientid=" + participant->next_endpoint_id() + ";";
  // The name is resolved as a service, then wrapped into two topics. For "/add" these are
  // "rq/addRequest" and "rr/addReply".
  request_writer_ = std::make_unique<detail::RawWriter>(
    participant, "rq" + service_name_ + "Request", &request_type_support, qos, options);
  reply_reader_ = std::make_unique<detail::RawReader>(
    participant, "rr" + service_name_ + "Reply", &response_type_support, qos, options);
  // This handle travels in every request header. take_response uses it to pick this client's
  // replies out of the shared reply topic.
  request_writer_handle_ = request_writer_->instance_handle();
  writer_registration_ = std::make_unique<detail::GraphEndpointRegistration>(
    participant, node_base, request_writer_->guid(), false);
  reader_registration_ = std::make_unique<detail::GraphEndpointRegistration>(
    participant, node_base, reply_reader_->guid(), true);
}

ClientBase::~ClientBase() = default;

const char * ClientBase::get_service_name() const
{
  return service_name_.c_str();
}

bool ClientBase::service_is_ready() const
{
  // At least one match on each topic is needed before any id is compared.
  if (request_writer_->matched_count() == 0 || reply_reader_->matched_count() == 0) {
    return false;
  }
  // Servers that identify themselves must be matched on both topics with the same id.
  const auto request_readers = ids_of(request_writer_->matched_reader_user_data(), "serviceid");
  // When no matched request reader advertises a serviceid, any match on both topics is taken as
  // ready.
  if (request_readers.empty()) {
    return true;
  }
  for (const std::string & id : ids_of(reply_reader_->matched_writer_user_data(), "serviceid")) {
    if (request_readers.count(id) != 0) {
      return true;
    }
  }
  return false;
}

bool ClientBase::wait_for_service_nanoseconds(std::chrono::nanoseconds timeout)
{
  // Discovery has no event here that is cheaper to wait for than a short poll; this is not on
  // any data path.
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  const auto step = std::chrono::milliseconds(10);
  while (true) {
    if (service_is_ready()) {
      return true;
    }
    if (!context_->is_valid()) {
      return false;
    }
    // A negative timeout never reaches a deadline and so waits until the service appears or the
    // context shuts down.
    if (timeout.count() >= 0 && std::chrono::steady_clock::now() >= deadline) {
      return false;
    }
    std::chrono::nanoseconds pause = step;
    if (timeout.count() >= 0) {
      // The last pause is cut to the time remaining. With a 25 ms timeout the sleeps are 10, 10
      // and 5 ms.
      pause = std::min<std::chrono::nanoseconds>(step, deadline - std::chrono::steady_clock::now());
    }
    // Context::sleep_for returns false once the context is shut down, so shutdown ends the wait
    // early.
    if (pause.count() > 0 && !context_->sleep_for(pause)) {
      return false;
    }
  }
}

int32_t ClientBase::wait_entity() const
{
  return reply_reader_->wait_entity();
}

int64_t ClientBase::send_request(const void * request)
{
  detail::RequestHeader header;
  header.writer_handle = request_writer_handle_;
  // The counter is pre-incremented, so the first request of the process has sequence number 1.
  // Numbers are shared across all clients.
  header.sequence_number = ++request_sequence_number;
  request_writer_->write(request, &header);
  return header.sequence_number;
}

bool ClientBase::take_response(void * response, int64_t & sequence_number)
{
  detail::RequestHeader header;
  // Replies addressed to other clients' writers are taken and dropped. The loop continues until
  // one for this client is found or the reader is empty.
  while (reply_reader_->take(response, &header)) {
    if (header.writer_handle == request_writer_handle_) {
      sequence_number = header.sequence_number;
      return true;
    }
  }
  return false;
}

}  // namespace rclcpp
