// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#include "rclcpp/utilities.hpp"

#include <string>
#include <vector>

#include "arguments.hpp"
#include "signal_handler.hpp"

namespace rclcpp
{

namespace
{
// A null context stands for the global default context.
Context::SharedPtr or_default(Context::SharedPtr context)
{
  return context ? context : contexts::get_global_default_context();
}
}  // namespace

void init(
  int argc,
  char const * const * argv,
  const InitOptions & init_options,
  SignalHandlerOptions signal_handler_options)
{
  // Handlers are installed only after the default context has been initialised; if init throws,
  // none are installed.
  contexts::get_global_default_context()->init(argc, argv, init_options);
  install_signal_handlers(signal_handler_options);
}

bool install_signal_handlers(SignalHandlerOptions signal_handler_options)
{
  // This returns false when handlers are already installed or the pipe cannot be created; None
  // returns true without installing anything.
  return detail::SignalHandler::instance().install(signal_handler_options);
}

bool signal_handlers_installed()
{
  return detail::SignalHandler::instance().installed();
}

SignalHandlerOptions get_current_signal_handler_options()
{
  return detail::SignalHandler::instance().options();
}

bool uninstall_signal_handlers()
{
  return detail::SignalHandler::instance().uninstall();
}

std::vector<std::string> remove_ros_arguments(int argc, char const * const * argv)
{
  std::vector<std::string> arguments;
  // A negative argc is treated as no arguments.
  arguments.reserve(argc > 0 ? static_cast<size_t>(argc) : 0);
  for (int i = 0; i < argc; ++i) {
    // Every entry is copied, including the program name, and non_ros_arguments decides what to
    // keep.
    arguments.emplace_back(argv[i]);
  }
  return detail::non_ros_arguments(arguments);
}

bool ok(Context::SharedPtr context)
{
  return or_default(context)->is_valid();
}

bool shutdown(Context::SharedPtr context, const std::string & reason)
{
  // The default is fetched separately so the comparison below matches both a null argument and the
  // default passed explicitly.
  const Context::SharedPtr default_context = contexts::get_global_default_context();
  context = or_default(context);
  const bool was_valid = context->shutdown(reason);
  // Only shutting down the default context removes the handlers; shutting down any other context
  // leaves them installed.
  if (context == default_context) {
    uninstall_signal_handlers();
  }
  // The context's own result is returned whether or not uninstalling took place.
  return was_valid;
}

void on_shutdown(std::function<void()> callback, Context::SharedPtr context)
{
  or_default(context)->on_shutdown(std::move(callback));
}

bool sleep_for(const std::chrono::nanoseconds & nanoseconds, Context::SharedPtr context)
{
  return or_default(context)->sleep_for(nanoseconds);
}

}  // namespace rclcpp
