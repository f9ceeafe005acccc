// SPDX-License-Identifier: Apache-2.0

#include <memory>
#include <utility>

#include "brinkwatch/brinkwatch.hpp"
#include "brinkwatch_impl.hpp"

namespace safe_guardian
{

// A node also offers the timers and the clock that the options watching the guard need.
Brinkwatch::Brinkwatch(std::shared_ptr<rclcpp_lifecycle::LifecycleNode> node)
: impl(std::make_unique<BrinkwatchImpl>(
    node->get_node_parameters_interface(),
    node->get_node_topics_interface(),
    WatchHost{
      node->get_node_base_interface(), node->get_node_timers_interface(), node->get_clock()}))
{
}

// A plain node gets the same host as the lifecycle node (base, timers and clock), so the options
// that watch the guard work here too.
Brinkwatch::Brinkwatch(std::shared_ptr<rclcpp::Node> node)
: impl(std::make_unique<BrinkwatchImpl>(
    node->get_node_parameters_interface(),
    node->get_node_topics_interface(),
    WatchHost{
      node->get_node_base_interface(), node->get_node_timers_interface(), node->get_clock()}))
{
}

// Only the two interfaces reach the implementation, so its WatchHost is default-constructed and
// has no timers or clock to offer.
Brinkwatch::Brinkwatch(
  std::shared_ptr<rclcpp::node_interfaces::NodeParametersInterface> node_parameters,
  std::shared_ptr<rclcpp::node_interfaces::NodeTopicsInterface> node_topics)
: impl(std::make_unique<BrinkwatchImpl>(std::move(node_parameters), std::move(node_topics)))
{
}

// Defaulted here, where BrinkwatchImpl is a complete type, because the unique_ptr that owns it
// must see the full type to delete it.
Brinkwatch::~Brinkwatch() = default;

bool Brinkwatch::on_configure()
{
  return impl->on_configure();
}

bool Brinkwatch::on_activate()
{
  return impl->on_activate();
}

bool Brinkwatch::on_deactivate()
{
  return impl->on_deactivate();
}

bool Brinkwatch::on_cleanup()
{
  return impl->on_cleanup();
}

bool Brinkwatch::check_scan(std::shared_ptr<sensor_msgs::msg::LaserScan> scan, ScanTrace * trace)
{
  // The public check passes no marker vector, so a caller gets only the verdict and whatever the
  // trace collects.
  return impl->check_scan(scan, nullptr, trace);
}

}  // namespace safe_guardian
