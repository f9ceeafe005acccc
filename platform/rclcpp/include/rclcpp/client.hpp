// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#ifndef RCLCPP__CLIENT_HPP_
#define RCLCPP__CLIENT_HPP_

#include <chrono>
#include <cstdint>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "rclcpp/context.hpp"
#include "rclcpp/detail/executable.hpp"
#include "rclcpp/detail/graph_registry.hpp"
#include "rclcpp/detail/raw_endpoints.hpp"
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

namespace detail
{

/// A future together with the sequence number of the request it answers.
template<typename FutureT>
struct FutureAndRequestId
{
  FutureT future;
  int64_t request_id;

  FutureAndRequestId(FutureT impl, int64_t req_id) : future(std::move(impl)), request_id(req_id)
  {
  }

  auto get()
  {
    return this->future.get();
  }
  bool valid() const noexcept
  {
    return this->future.valid();
  }
  void wait() const
  {
    return this->future.wait();
  }
  template<class Rep, class Period>
  std::future_status wait_for(const std::chrono::duration<Rep, Period> & timeout_duration) const
  {
    return this->future.wait_for(timeout_duration);
  }
  template<class Clock, class Duration>
  std::future_status wait_until(const std::chrono::time_point<Clock, Duration> & timeout_time) const
  {
    return this->future.wait_until(timeout_time);
  }
};

}  // namespace detail

/// Type-independent part of a client: request writer on "rq<name>Request", reply reader on
/// "rr<name>Reply", both tagged "clientid=<id>;".
class RCLCPP_PUBLIC ClientBase : public detail::Executable
{
public:
  RCLCPP_SMART_PTR_DEFINITIONS_NOT_COPYABLE(ClientBase)

  ClientBase(
    node_interfaces::NodeBaseInterface * node_base,
    const std::string & service_name,
    const rosidl_message_type_support_t & request_type_support,
    const rosidl_message_type_support_t & response_type_support,
    const rclcpp::QoS & qos);
  ~ClientBase() override;

  ClientBase(const ClientBase &) = delete;
  ClientBase & operator=(const ClientBase &) = delete;

  const char * get_service_name() const;
  /// A server is matched on both topics (and, if servers identify themselves, the same server).
  bool service_is_ready() const;

  /// Waits until service_is_ready(); a negative timeout waits forever. Returns false on timeout
  /// or when the context is shut down meanwhile.
  template<typename RepT = int64_t, typename RatioT = std::milli>
  bool wait_for_service(
    std::chrono::duration<RepT, RatioT> timeout = std::chrono::duration<RepT, RatioT>(-1))
  {
    return wait_for_service_nanoseconds(
      std::chrono::duration_cast<std::chrono::nanoseconds>(timeout));
  }

  int32_t wait_entity() const override;
  const detail::RawWriter & get_request_writer() const
  {
    return *request_writer_;
  }
  const detail::RawReader & get_reply_reader() const
  {
    return *reply_reader_;
  }

protected:
  bool wait_for_service_nanoseconds(std::chrono::nanoseconds timeout);
  /// Sends the request and returns its sequence number (process-wide counter, first is 1).
  int64_t send_request(const void * request);
  /// Takes the next reply addressed to this client; replies to other clients are skipped.
  bool take_response(void * response, int64_t & sequence_number);

private:
  rclcpp::Context::SharedPtr context_;
  std::string service_name_;
  std::unique_ptr<detail::RawWriter> request_writer_;
  std::unique_ptr<detail::RawReader> reply_reader_;
  uint64_t request_writer_handle_ = 0;
  std::unique_ptr<detail::GraphEndpointRegistration> writer_registration_;
  std::unique_ptr<detail::GraphEndpointRegistration> reader_registration_;
};

template<typename ServiceT>
class Client : public ClientBase
{
public:
  RCLCPP_SMART_PTR_DEFINITIONS(Client<ServiceT>)

  using Request = typename ServiceT::Request;
  using Response = typename ServiceT::Response;
  using SharedRequest = std::shared_ptr<Request>;
  using SharedResponse = std::shared_ptr<Response>;
  using Promise = std::promise<SharedResponse>;
  using SharedPromise = std::shared_ptr<Promise>;
  using Future = std::future<SharedResponse>;
  using SharedFuture = std::shared_future<SharedResponse>;
  using CallbackType = std::function<void(SharedFuture)>;

  struct SharedFutureAndRequestId : detail::FutureAndRequestId<SharedFuture>
  {
    using detail::FutureAndRequestId<SharedFuture>::FutureAndRequestId;
  };

  struct FutureAndRequestId : detail::FutureAndRequestId<Future>
  {
    using detail::FutureAndRequestId<Future>::FutureAndRequestId;
    SharedFuture share() noexcept
    {
      return this->future.share();
    }
  };

  Client(
    node_interfaces::NodeBaseInterface * node_base,
    const std::string & service_name,
    const rclcpp::QoS & qos)
  : ClientBase(
      node_base,
      service_name,
      *rosidl_typesupport_introspection_cpp::get_message_type_support_handle<Request>(),
      *rosidl_typesupport_introspection_cpp::get_message_type_support_handle<Response>(),
      qos)
  {
  }

  /// Sends the request; the future is fulfilled when the executor serving this client takes the
  /// reply.
  FutureAndRequestId async_send_request(SharedRequest request)
  {
    auto promise = std::make_shared<Promise>();
    Future future = promise->get_future();
    const int64_t id = send_tracked(*request, Pending{promise, nullptr, SharedFuture()});
    return FutureAndRequestId(std::move(future), id);
  }

  /// As above, and `callback` runs with the fulfilled future on the executor's thread.
  template<typename CallbackT>
  SharedFutureAndRequestId async_send_request(SharedRequest request, CallbackT && callback)
  {
    auto promise = std::make_shared<Promise>();
    SharedFuture future = promise->get_future().share();
    const int64_t id = send_tracked(
      *request, Pending{promise, CallbackType(std::forward<CallbackT>(callback)), future});
    return SharedFutureAndRequestId(std::move(future), id);
  }

  /// Forgets a request; a late reply to it is dropped. Returns whether it was pending.
  bool remove_pending_request(int64_t request_id)
  {
    std::lock_guard<std::mutex> lock(pending_mutex_);
    return pending_.erase(request_id) != 0;
  }

  size_t prune_pending_requests()
  {
    std::lock_guard<std::mutex> lock(pending_mutex_);
    const size_t count = pending_.size();
    pending_.clear();
    return count;
  }

  bool execute_one() override
  {
    auto response = std::make_shared<Response>();
    int64_t sequence_number = 0;
    if (!take_response(response.get(), sequence_number)) {
      return false;
    }
    Pending pending;
    {
      std::lock_guard<std::mutex> lock(pending_mutex_);
      auto found = pending_.find(sequence_number);
      if (found == pending_.end()) {
        return true;  // not (or no longer) waited for
      }
      pending = std::move(found->second);
      pending_.erase(found);
    }
    pending.promise->set_value(response);
    if (pending.callback) {
      pending.callback(pending.shared_future);
    }
    return true;
  }

private:
  struct Pending
  {
    SharedPromise promise;
    CallbackType callback;
    SharedFuture shared_future;
  };

  int64_t send_tracked(const Request & request, Pending pending)
  {
    // Registered before sending: the reply may be taken before send_request() returns.
    std::lock_guard<std::mutex> lock(pending_mutex_);
    const int64_t id = send_request(&request);
    pending_.emplace(id, std::move(pending));
    return id;
  }

  std::mutex pending_mutex_;
  std::map<int64_t, Pending> pending_;
};

}  // namespace rclcpp

#endif  // RCLCPP__CLIENT_HPP_
