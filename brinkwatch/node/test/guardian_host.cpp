// Hosts a guardian on a plain node and leaves it in the state the arguments ask for, so that tests
// can reach states that the lifecycle node never shows from outside.
//
// Usage: guardian_host configure|activate|cleanup... [--ros-args ...]
// The operations run in the order given, then the node spins until SIGINT or SIGTERM.

#include <cstring>
#include <iostream>
#include <memory>
#include <string>

#include "brinkwatch/brinkwatch.hpp"
#include "rclcpp/rclcpp.hpp"

int main(int argc, char ** argv)
{
  rclcpp::init(argc, argv);
  auto node = std::make_shared<rclcpp::Node>("safe_guardian");
  safe_guardian::Brinkwatch guardian(node);

  for (int i = 1; i < argc && std::strcmp(argv[i], "--ros-args") != 0; ++i) {
    const std::string operation = argv[i];
    bool done = false;
    if (operation == "configure") {
      done = guardian.on_configure();
    } else if (operation == "activate") {
      done = guardian.on_activate();
    } else if (operation == "deactivate") {
      done = guardian.on_deactivate();
    } else if (operation == "cleanup") {
      done = guardian.on_cleanup();
    } else {
      std::cerr << "unknown operation '" << operation << "'\n";
      return 2;
    }
    std::cout << "guardian_host: " << operation << (done ? " done" : " failed") << std::endl;
  }

  rclcpp::spin(node);
  rclcpp::shutdown();
  return 0;
}
