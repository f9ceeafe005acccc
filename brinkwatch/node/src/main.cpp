// SPDX-License-Identifier: Apache-2.0

#include <cstdlib>
#include <exception>
#include <iostream>
#include <memory>
#include <string>

#include "my_node.hpp"
#include "rclcpp/rclcpp.hpp"

namespace
{

/// A known cause behind a start-up failure whose own text does not name it; empty if none.
std::string hint_for(const std::exception & error)
{
  const char * localhost_only = std::getenv("ROS_LOCALHOST_ONLY");
  const char * uri = std::getenv("CYCLONEDDS_URI");
  const bool both = localhost_only != nullptr && std::string(localhost_only) == "1" &&
                    uri != nullptr && *uri != '\0';
  if (both && std::string(error.what()).find("DDS domain") != std::string::npos) {
    return " (ROS_LOCALHOST_ONLY=1 selects the loopback interface itself: CYCLONEDDS_URI must not "
           "select interfaces too)";
  }
  return "";
}

int run(int argc, char ** argv)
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

}  // namespace

int main(int argc, char ** argv)
{
  // What the client library throws (for one, no DDS domain for the network settings given) ends
  // the process with one line that names it, not with an abort and a core dump.
  try {
    return run(argc, argv);
  } catch (const std::exception & error) {
    std::cerr << "brinkwatch_node: " << error.what() << hint_for(error) << std::endl;
    if (rclcpp::ok()) {
      rclcpp::shutdown(nullptr, "brinkwatch_node failed");
    }
    return EXIT_FAILURE;
  }
}
