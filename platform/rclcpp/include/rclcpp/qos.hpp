// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#ifndef RCLCPP__QOS_HPP_
#define RCLCPP__QOS_HPP_

#include <cstddef>

#include "rclcpp/duration.hpp"
#include "rclcpp/visibility_control.hpp"

namespace rclcpp
{

enum class HistoryPolicy {
  KeepLast,
  KeepAll,
  SystemDefault,
  Unknown,
};

enum class ReliabilityPolicy {
  BestEffort,
  Reliable,
  SystemDefault,
  Unknown,
};

enum class DurabilityPolicy {
  Volatile,
  TransientLocal,
  SystemDefault,
  Unknown,
};

enum class LivelinessPolicy {
  Automatic,
  ManualByTopic,
  SystemDefault,
  Unknown,
};

/// History part of a QoS: keep the last `depth` samples or all of them.
struct RCLCPP_PUBLIC QoSInitialization
{
  HistoryPolicy history_policy;
  size_t depth;

  QoSInitialization(HistoryPolicy history_policy_arg, size_t depth_arg);
};

struct RCLCPP_PUBLIC KeepAll : public QoSInitialization
{
  KeepAll();
};

struct RCLCPP_PUBLIC KeepLast : public QoSInitialization
{
  explicit KeepLast(size_t depth);
};

/// Quality of service of a publisher, subscription, service or client. The defaults are those of
/// ROS 2's default profile: keep last, reliable, volatile, no deadline, lifespan or lease.
class RCLCPP_PUBLIC QoS
{
public:
  explicit QoS(const QoSInitialization & qos_initialization);
  QoS(size_t history_depth);  // NOLINT(runtime/explicit): rclcpp accepts a bare depth

  QoS & history(HistoryPolicy history);
  QoS & keep_last(size_t depth);
  QoS & keep_all();
  QoS & reliability(ReliabilityPolicy reliability);
  QoS & reliable();
  QoS & best_effort();
  QoS & durability(DurabilityPolicy durability);
  QoS & durability_volatile();
  QoS & transient_local();
  QoS & deadline(const Duration & deadline);
  QoS & lifespan(const Duration & lifespan);
  QoS & liveliness(LivelinessPolicy liveliness);
  QoS & liveliness_lease_duration(const Duration & liveliness_lease_duration);

  HistoryPolicy history() const
  {
    return history_;
  }
  size_t depth() const
  {
    return depth_;
  }
  ReliabilityPolicy reliability() const
  {
    return reliability_;
  }
  DurabilityPolicy durability() const
  {
    return durability_;
  }
  /// Zero means "not specified" for the three durations below.
  Duration deadline() const
  {
    return deadline_;
  }
  Duration lifespan() const
  {
    return lifespan_;
  }
  LivelinessPolicy liveliness() const
  {
    return liveliness_;
  }
  Duration liveliness_lease_duration() const
  {
    return liveliness_lease_duration_;
  }

  bool operator==(const QoS & other) const;
  bool operator!=(const QoS & other) const
  {
    return !(*this == other);
  }

private:
  HistoryPolicy history_;
  size_t depth_;
  ReliabilityPolicy reliability_ = ReliabilityPolicy::Reliable;
  DurabilityPolicy durability_ = DurabilityPolicy::Volatile;
  Duration deadline_{0, 0};
  Duration lifespan_{0, 0};
  LivelinessPolicy liveliness_ = LivelinessPolicy::SystemDefault;
  Duration liveliness_lease_duration_{0, 0};
};

/// Keep last 5, best effort, volatile: for sensor streams where fresh data beats complete data.
class RCLCPP_PUBLIC SensorDataQoS : public QoS
{
public:
  explicit SensorDataQoS(const QoSInitialization & qos_initialization = KeepLast(5));
};

/// Keep last 1000, reliable, volatile: the parameter services.
class RCLCPP_PUBLIC ParametersQoS : public QoS
{
public:
  explicit ParametersQoS(const QoSInitialization & qos_initialization = KeepLast(1000));
};

/// Keep last 10, reliable, volatile: the default of services and clients.
class RCLCPP_PUBLIC ServicesQoS : public QoS
{
public:
  explicit ServicesQoS(const QoSInitialization & qos_initialization = KeepLast(10));
};

/// Keep last 1000, reliable, volatile: /parameter_events.
class RCLCPP_PUBLIC ParameterEventsQoS : public QoS
{
public:
  explicit ParameterEventsQoS(const QoSInitialization & qos_initialization = KeepLast(1000));
};

/// Keep last 1000, reliable, transient local, lifespan 10 s: /rosout.
class RCLCPP_PUBLIC RosoutQoS : public QoS
{
public:
  explicit RosoutQoS(const QoSInitialization & rosout_qos_initialization = KeepLast(1000));
};

/// Every policy left to the middleware's defaults.
class RCLCPP_PUBLIC SystemDefaultsQoS : public QoS
{
public:
  explicit SystemDefaultsQoS(
    const QoSInitialization & qos_initialization =
      QoSInitialization(HistoryPolicy::SystemDefault, 0));
};

}  // namespace rclcpp

#endif  // RCLCPP__QOS_HPP_
