// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#ifndef ROS2CLI__BAG_PLAYER_HPP_
#define ROS2CLI__BAG_PLAYER_HPP_

#include <chrono>
#include <cstddef>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "ros2cli/ros_session.hpp"

namespace ros2cli
{

struct PlayOptions
{
  /// Bag time runs this many times faster than wall time.
  double rate = 1.0;
  bool loop = false;
  /// Topics to play; empty plays all.
  std::vector<std::string> topics;
  /// Topic name -> name to publish it under.
  std::map<std::string, std::string> remaps;
  /// Play from this far after the bag's start.
  std::chrono::nanoseconds start_offset{0};
  /// Wall time to wait before playing (each loop), so that subscribers can match.
  std::chrono::nanoseconds delay{0};
  /// Messages read ahead of the one being published.
  size_t read_ahead_queue_size = 1000;
  /// Publish the bag's time on /clock this often (Hz); 0 does not.
  double clock_hz = 0.0;
};

/// `ros2 bag play`: publishes the bag's messages as recorded (the CDR bytes unchanged) with the
/// recorded QoS, each at its recorded time relative to the start, scaled by the rate. Topics of a
/// type that is not installed are skipped, topics not in CDR are refused, each with a line on
/// `err`; a message that does not decode as its type is skipped with a line naming the bag.
/// Returns 1 when a topic was refused or a message skipped, 0 otherwise; throws CommandError for a bag that
/// cannot be read (the message names the file). With a clock rate, the time of the bag as played
/// goes out on /clock (rosgraph_msgs/msg/Clock, keep last 1, best effort) at that rate.
int play_bag(
  const std::string & uri, const PlayOptions & options, RosSession & session, std::ostream & err);

}  // namespace ros2cli

#endif  // ROS2CLI__BAG_PLAYER_HPP_
