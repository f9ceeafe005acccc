// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#ifndef RCLCPP__SERVICE_HPP_
#define RCLCPP__SERVICE_HPP_

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "rclcpp/detail/executable.hpp"
#include "rclcpp/detail/graph_registry.hpp"
#include "rclcpp/detail/raw_endpoints.hpp"
#include "rclcpp/detail/rmw_request_id.hpp"
#include "rclcpp/detail/wait_set.hpp"
#include "rclcpp/logger.hpp"
#include "rclcpp/macros.hpp"
#include "rclcpp/qos.hpp"
#include "rclcpp/visibility_control.hpp"
#include "rosidl_typesupport_introspection_cpp/message_type_support_decl.hpp"

namespace rclcpp
{
namespace node_interfaces
{
class NodeBaseInterface;
}

/// Type-independent part of a service: request reader on "rq<name>Request", reply writer on
/// "rr<name>Reply", both tagged "serviceid=<id>;" as ROS 2's Cyclone middleware does.
class RCLCPP_PUBLIC ServiceBase : public detail::Executable
{
public:
  RCLCPP_SMART_PTR_DEFINITIONS_NOT_COPYABLE(ServiceBase)

  ServiceBase(
    node_interfaces::NodeBaseInterface * node_base,
    const std::string & service_name,
    const rosidl_message_type_support_t & request_type_support,
    const rosidl_message_type_support_t & response_type_support,
    const rclcpp::QoS & qos);
  ~ServiceBase() override;

  ServiceBase(const ServiceBase &) = delete;
  ServiceBase & operator=(const ServiceBase &) = delete;

  /// How long a reply waits for its client's reply reader to be discovered, how many replies
  /// and bytes may wait at once per service; beyond these, replies are dropped with a warning.
  static constexpr std::chrono::seconds kReplyDiscoveryTimeout{5};
  static constexpr size_t kMaxWaitingReplies = 64;
  static constexpr size_t kMaxWaitingReplyBytes = size_t{1024} * 1024;
  /// The most replies the reply writer keeps for retransmission. A matched client that stops
  /// acknowledging (a frozen process keeps its lease for as long as the lease lasts) pins every
  /// reply kept for it, so the writer keeps no more than a deep request queue needs on a
  /// working link: replies go out when written, and only a lost one needs its copy.
  static constexpr size_t kReplyHistoryDepth = 10;

  /// Fully qualified service name after expansion and remapping.
  const char * get_service_name() const;
  int32_t wait_entity() const override;
  /// The request reader's read condition and a guard condition raised when a reply reader
  /// matches, so that replies held for it go out.
  std::vector<int32_t> wait_entities() const override;
  const detail::RawReader & get_request_reader() const
  {
    return *request_reader_;
  }
  const detail::RawWriter & get_reply_writer() const
  {
    return *reply_writer_;
  }

protected:
  /// Request identity as taken from the wire, needed to address the reply.
  struct RequestOrigin
  {
    detail::RequestHeader header;
    uint64_t publication_handle = 0;
  };

  bool take_request(void * request, RequestOrigin & origin);
  /// Replies at once if the client's reply reader is matched; otherwise holds the reply until it
  /// is (see answer_waiting_clients()). Never waits. A reply to a client that has gone away is
  /// dropped.
  void send_response(const RequestOrigin & origin, const void * response);
  /// Sends the held replies whose readers have matched meanwhile and drops the ones that waited
  /// too long; returns whether it did either.
  bool answer_waiting_clients();
  static rmw_request_id_t to_request_id(const RequestOrigin & origin);

private:
  /// A reply whose client's reply reader was not yet discovered when it was ready.
  struct WaitingReply
  {
    std::string client_id;
    std::vector<uint8_t> sample;
    std::chrono::steady_clock::time_point deadline;
  };

  bool reply_reader_matched(const std::string & client_id) const;
  void hold_reply(const std::string & client_id, std::vector<uint8_t> sample);

  std::string service_name_;
  std::unique_ptr<detail::RawReader> request_reader_;
  std::unique_ptr<detail::RawWriter> reply_writer_;
  std::unique_ptr<detail::GraphEndpointRegistration> reader_registration_;
  std::unique_ptr<detail::GraphEndpointRegistration> writer_registration_;
  detail::GuardCondition reply_reader_matched_;
  // Only touched by the executor thread.
  std::deque<WaitingReply> waiting_replies_;
  size_t waiting_reply_bytes_ = 0;
  detail::LogThrottle reply_warnings_;
};

template<typename ServiceT>
class Service : public ServiceBase
{
public:
  RCLCPP_SMART_PTR_DEFINITIONS(Service<ServiceT>)

  using Request = typename ServiceT::Request;
  using Response = typename ServiceT::Response;
  using CallbackType =
    std::function<void(const std::shared_ptr<Request>, std::shared_ptr<Response>)>;
  using CallbackWithHeaderType = std::function<void(
    const std::shared_ptr<rmw_request_id_t>,
    const std::shared_ptr<Request>,
    std::shared_ptr<Response>)>;

  template<typename CallbackT>
  Service(
    node_interfaces::NodeBaseInterface * node_base,
    const std::string & service_name,
    CallbackT && callback,
    const rclcpp::QoS & qos)
  : ServiceBase(
      node_base,
      service_name,
      *rosidl_typesupport_introspection_cpp::get_message_type_support_handle<Request>(),
      *rosidl_typesupport_introspection_cpp::get_message_type_support_handle<Response>(),
      qos)
  {
    using C = std::decay_t<CallbackT>;
    if constexpr (std::is_invocable_v<
                    C &,
                    std::shared_ptr<rmw_request_id_t>,
                    std::shared_ptr<Request>,
                    std::shared_ptr<Response>>) {
      callback_with_header_ = std::forward<CallbackT>(callback);
    } else {
      callback_ = std::forward<CallbackT>(callback);
    }
  }

  bool execute_one() override
  {
    const bool answered = answer_waiting_clients();
    auto request = std::make_shared<Request>();
    RequestOrigin origin;
    if (!take_request(request.get(), origin)) {
      return answered;
    }
    auto response = std::make_shared<Response>();
    if (callback_with_header_) {
      callback_with_header_(
        std::make_shared<rmw_request_id_t>(to_request_id(origin)), request, response);
    } else {
      callback_(request, response);
    }
    send_response(origin, response.get());
    return true;
  }

private:
  CallbackType callback_;
  CallbackWithHeaderType callback_with_header_;
};

}  // namespace rclcpp

#endif  // RCLCPP__SERVICE_HPP_
