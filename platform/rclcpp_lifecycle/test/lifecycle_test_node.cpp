// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

// A lifecycle node named "managed" that serves its lifecycle services until SIGINT, for tests that
// drive a lifecycle node from another process. Its callbacks all succeed.

#include <memory>

#include "rclcpp/executors/single_threaded_executor.hpp"
#include "rclcpp/utilities.hpp"
#include "rclcpp_lifecycle/lifecycle_node.hpp"

int main(int argc, char ** argv)
{
  rclcpp::init(argc, argv);
  {
    rclcpp::executors::SingleThreadedExecutor executor;
    auto node = std::make_shared<rclcpp_lifecycle::LifecycleNode>("managed");
    executor.add_node(node->get_node_base_interface());
    executor.spin();
  }
  rclcpp::shutdown();
  return 0;
}
