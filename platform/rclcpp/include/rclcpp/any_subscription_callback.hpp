// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#ifndef RCLCPP__ANY_SUBSCRIPTION_CALLBACK_HPP_
#define RCLCPP__ANY_SUBSCRIPTION_CALLBACK_HPP_

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <variant>

namespace rclcpp
{

/// Holds a subscription callback in any of the forms rclcpp accepts and calls it with a message.
template<typename MessageT>
class AnySubscriptionCallback
{
public:
  using ConstRefCallback = std::function<void(const MessageT &)>;
  using ConstSharedPtrCallback = std::function<void(std::shared_ptr<const MessageT>)>;
  using SharedPtrCallback = std::function<void(std::shared_ptr<MessageT>)>;
  using UniquePtrCallback = std::function<void(std::unique_ptr<MessageT>)>;

  /// The form is told apart by which argument the callable accepts, tried from the most to the
  /// least specific: a callable taking shared_ptr<const T> also accepts shared_ptr<T>, and one
  /// taking shared_ptr<T> also accepts unique_ptr<T>&&.
  template<
    typename CallbackT,
    typename =
      std::enable_if_t<!std::is_same_v<std::decay_t<CallbackT>, AnySubscriptionCallback<MessageT>>>>
  explicit AnySubscriptionCallback(CallbackT && callback)
  {
    using C = std::decay_t<CallbackT>;
    if constexpr (std::is_invocable_v<C &, const MessageT &>) {
      callback_ = ConstRefCallback(std::forward<CallbackT>(callback));
    } else if constexpr (std::is_invocable_v<C &, std::shared_ptr<const MessageT>>) {
      callback_ = ConstSharedPtrCallback(std::forward<CallbackT>(callback));
    } else if constexpr (std::is_invocable_v<C &, std::shared_ptr<MessageT> &>) {
      callback_ = SharedPtrCallback(std::forward<CallbackT>(callback));
    } else if constexpr (std::is_invocable_v<C &, std::unique_ptr<MessageT>>) {
      callback_ = UniquePtrCallback(std::forward<CallbackT>(callback));
    } else {
      static_assert(
        std::is_invocable_v<C &, const MessageT &>,
        "subscription callback must take const MessageT &, std::shared_ptr<const MessageT>, "
        "std::shared_ptr<MessageT> or std::unique_ptr<MessageT>");
    }
  }

  /// Whether the callback takes ownership of a message of its own (then take into a fresh one).
  bool wants_unique_message() const
  {
    return std::holds_alternative<UniquePtrCallback>(callback_);
  }

  void dispatch(const std::shared_ptr<MessageT> & message) const
  {
    if (auto by_reference = std::get_if<ConstRefCallback>(&callback_)) {
      (*by_reference)(*message);
    } else if (auto by_const_pointer = std::get_if<ConstSharedPtrCallback>(&callback_)) {
      (*by_const_pointer)(message);
    } else if (auto by_pointer = std::get_if<SharedPtrCallback>(&callback_)) {
      (*by_pointer)(message);
    }
  }

  void dispatch(std::unique_ptr<MessageT> message) const
  {
    std::get<UniquePtrCallback>(callback_)(std::move(message));
  }

private:
  std::variant<ConstRefCallback, ConstSharedPtrCallback, SharedPtrCallback, UniquePtrCallback>
    callback_;
};

}  // namespace rclcpp

#endif  // RCLCPP__ANY_SUBSCRIPTION_CALLBACK_HPP_
