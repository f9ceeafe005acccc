// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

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
  options.user_data = "serviceid=" + participant->next_endpoint_id() + ";";
  request_reader_ = std::make_unique<detail::RawReader>(
    participant, "rq" + service_name_ + "Request", &request_type_support, qos, options);
  reply_writer_ = std::make_unique<detail::RawWriter>(
    participant, "rr" + service_name_ + "Reply", &response_type_support, qos, options);
  reader_registration_ = std::make_unique<detail::GraphEndpointRegistration>(
    participant, node_base, request_reader_->guid(), true);
  writer_registration_ = std::make_unique<detail::GraphEndpointRegistration>(
    participant, node_base, reply_writer_->guid(), false);
}

ServiceBase::~ServiceBase() = default;

const char * ServiceBase::get_service_name() const
{
  return service_name_.c_str();
}

int32_t ServiceBase::wait_entity() const
{
  return request_reader_->wait_entity();
}

bool ServiceBase::take_request(void * request, RequestOrigin & origin)
{
  detail::SampleInfo info;
  if (!request_reader_->take(request, &origin.header, &info)) {
    return false;
  }
  origin.publication_handle = info.publication_handle;
  return true;
}

void ServiceBase::send_response(const RequestOrigin & origin, const void * response)
{
  const auto writer_user_data =
    request_reader_->matched_writer_user_data(origin.publication_handle);
  if (!writer_user_data) {
    return;  // the client is gone; nobody would read the reply
  }
  // Discovery of the client's reply reader may lag behind its request; a reply written before
  // the match would never reach it. Clients without an id are answered straight away.
  const auto client_id = detail::user_data_value(*writer_user_data, "clientid");
  if (client_id) {
    bool matched = false;
    for (int attempt = 0; attempt <= 10 && !matched; ++attempt) {
      for (const std::string & user_data : reply_writer_->matched_reader_user_data()) {
        matched = matched || detail::user_data_value(user_data, "clientid") == client_id;
      }
      if (!matched && attempt < 10) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
    }
    if (!matched) {
      detail::log_message(
        get_logger("rclcpp"),
        Logger::Level::Warn,
        "failed to send response to '" + service_name_ +
          "': the client's reply reader "
          "was not discovered in time");
      return;
    }
  }
  reply_writer_->write(response, &origin.header);
}

rmw_request_id_t ServiceBase::to_request_id(const RequestOrigin & origin)
{
  rmw_request_id_t id{};
  std::memcpy(id.writer_guid, &origin.header.writer_handle, 8);
  std::memcpy(id.writer_guid + 8, &origin.publication_handle, 8);
  id.sequence_number = origin.header.sequence_number;
  return id;
}

}  // namespace rclcpp
