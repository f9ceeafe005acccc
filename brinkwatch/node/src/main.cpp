// SPDX-License-Identifier: Apache-2.0

#include <memory>

#include "my_node.hpp"
#include "rclcpp/rclcpp.hpp"

int main(int argc, char ** argv)
{
  rclcpp::init(argc, argv, rclcpp::InitOptions(), rclcpp::SignalHandlerOptions::All);
  auto executor = std::make_unique<rclcpp::executors::SingleThreadedExecutor>();

  auto node = std::make_shared<MyNode>("safe_guardian");
  // Bring the guardian up without an external lifecycle manager. Whatever state these leave the
  // node in, it is spun anyway so that its lifecycle services can retry from outside.
  node->configure();
  node->activate();

  executor->add_node(node->get_node_base_interface(), true);
  executor->spin();
  rclcpp::shutdown(nullptr, "user called rclcpp::shutdown()");

  // The node and its guardian go before the executor that served them.
  node.reset();
  executor.reset();
  return 0;
}
