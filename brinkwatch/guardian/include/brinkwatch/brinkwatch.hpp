// SPDX-License-Identifier: Apache-2.0

#ifndef BRINKWATCH__BRINKWATCH_HPP_
#define BRINKWATCH__BRINKWATCH_HPP_

#include <memory>

#include "brinkwatch/scan_trace.hpp"
#include "brinkwatch/visibility_control.hpp"
#include "rclcpp/node.hpp"
#include "rclcpp/node_interfaces/node_parameters_interface.hpp"
#include "rclcpp/node_interfaces/node_topics_interface.hpp"
#include "rclcpp_lifecycle/lifecycle_node.hpp"
#include "sensor_msgs/msg/laser_scan.hpp"

namespace safe_guardian
{

class BrinkwatchImpl;

/// Escalator guard for one laser scanner, driven by its host's lifecycle transitions.
/**
 * Construction is inert: parameters are declared and read by on_configure, topics are created by
 * on_activate and released by on_deactivate. Every operation returns true, except on_configure for
 * an integer parameter outside `int`; failures of the client library (a parameter of the wrong
 * type, a topic name it rejects) leave as its exceptions.
 * All operations and the scan callback must run on one thread, as a single-threaded executor does.
 */
class BRINKWATCH_PUBLIC Brinkwatch
{
public:
  explicit Brinkwatch(std::shared_ptr<rclcpp_lifecycle::LifecycleNode> node);
  explicit Brinkwatch(std::shared_ptr<rclcpp::Node> node);
  Brinkwatch(
    std::shared_ptr<rclcpp::node_interfaces::NodeParametersInterface> node_parameters,
    std::shared_ptr<rclcpp::node_interfaces::NodeTopicsInterface> node_topics);
  ~Brinkwatch();

  Brinkwatch(const Brinkwatch &) = delete;
  Brinkwatch & operator=(const Brinkwatch &) = delete;

  /// Declares (first time) and reads the node parameters, then builds the detector.
  /**
   * A value that would switch detection off without a word falls back to its default with a
   * warning; an integer outside `int` fails the configuration (false) with an error line.
   */
  bool on_configure();
  /// Creates the report publisher, the scan subscription and, with `debug`, the marker publisher.
  bool on_activate();
  /// Releases the subscription and the publishers.
  bool on_deactivate();
  /// Releases the detector; scans arriving afterwards are rejected.
  bool on_cleanup();

  /// Runs the scan path of a delivered scan on \p scan, without publishing or stopping.
  /**
   * The same checks, sample window, detector and confirmation over the last scans as the
   * subscription's callback, for tools that replay recorded scans offline, in order. Needs a
   * completed on_configure, as a delivered scan does.
   * \param[out] trace when set, receives what each stage saw
   * \return true if a nearby escalator feature was found (and confirmed)
   */
  bool check_scan(std::shared_ptr<sensor_msgs::msg::LaserScan> scan, ScanTrace * trace = nullptr);

private:
  std::unique_ptr<BrinkwatchImpl> impl;
};

}  // namespace safe_guardian

#endif  // BRINKWATCH__BRINKWATCH_HPP_
