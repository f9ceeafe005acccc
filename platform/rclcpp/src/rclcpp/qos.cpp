// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#include "rclcpp/qos.hpp"

namespace rclcpp
{

QoSInitialization::QoSInitialization(HistoryPolicy history_policy_arg, size_t depth_arg)
: history_policy(history_policy_arg), depth(depth_arg)
{
}

// Keeping all history has no depth, so 0 is stored.
KeepAll::KeepAll() : QoSInitialization(HistoryPolicy::KeepAll, 0)
{
}

KeepLast::KeepLast(size_t history_depth) : QoSInitialization(HistoryPolicy::KeepLast, history_depth)
{
}

// Only history and depth come from the initialization; reliability, durability and the other
// policies keep their member defaults.
QoS::QoS(const QoSInitialization & qos_initialization)
: history_(qos_initialization.history_policy), depth_(qos_initialization.depth)
{
}

// A bare depth means keep-last, so QoS(10) equals QoS(KeepLast(10)).
QoS::QoS(size_t history_depth) : QoS(KeepLast(history_depth))
{
}

QoS & QoS::history(HistoryPolicy history)
{
  // Changes the policy only; switching to KeepLast this way after keep_all() leaves a depth of 0.
  history_ = history;
  return *this;
}

QoS & QoS::keep_last(size_t depth)
{
  history_ = HistoryPolicy::KeepLast;
  depth_ = depth;
  return *this;
}

QoS & QoS::keep_all()
{
  history_ = HistoryPolicy::KeepAll;
  // Depth is reset to 0 so that two keep-all QoS objects compare equal whatever depth they had
  // before.
  depth_ = 0;
  return *this;
}

QoS & QoS::reliability(ReliabilityPolicy reliability)
{
  reliability_ = reliability;
  return *this;
}

QoS & QoS::reliable()
{
  return reliability(ReliabilityPolicy::Reliable);
}

QoS & QoS::best_effort()
{
  return reliability(ReliabilityPolicy::BestEffort);
}

QoS & QoS::durability(DurabilityPolicy durability)
{
  durability_ = durability;
  return *this;
}

QoS & QoS::durability_volatile()
{
  return durability(DurabilityPolicy::Volatile);
}

QoS & QoS::transient_local()
{
  return durability(DurabilityPolicy::TransientLocal);
}

QoS & QoS::deadline(const Duration & deadline)
{
  deadline_ = deadline;
  return *this;
}

QoS & QoS::lifespan(const Duration & lifespan)
{
  lifespan_ = lifespan;
  return *this;
}

QoS & QoS::liveliness(LivelinessPolicy liveliness)
{
  liveliness_ = liveliness;
  return *this;
}

QoS & QoS::liveliness_lease_duration(const Duration & liveliness_lease_duration)
{
  liveliness_lease_duration_ = liveliness_lease_duration;
  return *this;
}

bool QoS::operator==(const QoS & other) const
{
  // Equal only when all eight policies match, durations included.
  return history_ == other.history_ && depth_ == other.depth_ &&
         reliability_ == other.reliability_ && durability_ == other.durability_ &&
         deadline_ == other.deadline_ && lifespan_ == other.lifespan_ &&
         liveliness_ == other.liveliness_ &&
         liveliness_lease_duration_ == other.liveliness_lease_duration_;
}

SensorDataQoS::SensorDataQoS(const QoSInitialization & qos_initialization) : QoS(qos_initialization)
{
  // Keeps the given history and depth but does not ask for reliable delivery.
  best_effort();
}

// Adds nothing to the QoS built from the initialization.
ParametersQoS::ParametersQoS(const QoSInitialization & qos_initialization) : QoS(qos_initialization)
{
}

ServicesQoS::ServicesQoS(const QoSInitialization & qos_initialization) : QoS(qos_initialization)
{
}

ParameterEventsQoS::ParameterEventsQoS(const QoSInitialization & qos_initialization)
: QoS(qos_initialization)
{
}

RosoutQoS::RosoutQoS(const QoSInitialization & rosout_qos_initialization)
: QoS(rosout_qos_initialization)
{
  // Late joiners get the lines still kept, each for 10 seconds of lifespan.
  transient_local();
  lifespan(Duration(10, 0));
}

SystemDefaultsQoS::SystemDefaultsQoS(const QoSInitialization & qos_initialization)
: QoS(qos_initialization)
{
  // Leaves both policies to the underlying middleware's defaults.
  reliability(ReliabilityPolicy::SystemDefault);
  durability(DurabilityPolicy::SystemDefault);
}

}  // namespace rclcpp
