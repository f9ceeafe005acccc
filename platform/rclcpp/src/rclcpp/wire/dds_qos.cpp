// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#include "wire/dds_qos.hpp"

#include <climits>
#include <stdexcept>
#include <string>

namespace rclcpp
{
namespace wire
{

namespace
{

// Duration::max() is the only value mapped to DDS_INFINITY; any other duration, however long,
// passes through as a finite nanosecond count.
dds_duration_t to_dds(const Duration & duration)
{
  return duration == Duration::max() ? DDS_INFINITY : duration.nanoseconds();
}

}  // namespace

DdsQos make_endpoint_qos(const QoS & qos, const std::string & user_data, bool ignore_local)
{
  // The QoS is owned by DdsQos from the start, so the depth check below can throw without leaking
  // it. Passing false turns off auto-disposal of unregistered instances.
  DdsQos q(dds_create_qos());
  dds_qset_writer_data_lifecycle(q.get(), false);

  // A keep-last profile with depth 0 keeps this default of 1. Keep-all ignores the profile's depth
  // and asks for an unlimited history.
  dds_history_kind_t history_kind = DDS_HISTORY_KEEP_LAST;
  int32_t depth = 1;
  if (qos.history() == HistoryPolicy::KeepAll) {
    history_kind = DDS_HISTORY_KEEP_ALL;
    depth = DDS_LENGTH_UNLIMITED;
  } else if (qos.depth() != 0) {
    // This guards the narrowing cast below: for example, a depth of 3000000000 throws instead of
    // wrapping to a negative int32.
    if (qos.depth() > static_cast<size_t>(INT32_MAX)) {
      throw std::invalid_argument("history depth " + std::to_string(qos.depth()) + " too large");
    }
    depth = static_cast<int32_t>(qos.depth());
  }
  dds_qset_history(q.get(), history_kind, depth);

  if (qos.reliability() == ReliabilityPolicy::BestEffort) {
    dds_qset_reliability(q.get(), DDS_RELIABILITY_BEST_EFFORT, 0);
  } else {
    // A reliable endpoint gets an infinite max blocking time. Best effort passes 0, which it does
    // not use.
    dds_qset_reliability(q.get(), DDS_RELIABILITY_RELIABLE, DDS_INFINITY);
  }

  if (qos.durability() == DurabilityPolicy::TransientLocal) {
    dds_qset_durability(q.get(), DDS_DURABILITY_TRANSIENT_LOCAL);
    // The durability service keeps the same history kind and depth as the endpoint, with a cleanup
    // delay of 0 and no resource limits.
    dds_qset_durability_service(
      q.get(),
      0,
      history_kind,
      depth,
      DDS_LENGTH_UNLIMITED,
      DDS_LENGTH_UNLIMITED,
      DDS_LENGTH_UNLIMITED);
  } else {
    dds_qset_durability(q.get(), DDS_DURABILITY_VOLATILE);
  }

  // A zero duration means the profile leaves the policy unset. Lifespan and deadline are then not
  // set at all, and a zero lease becomes infinite.
  const Duration unspecified(0, 0);
  if (qos.lifespan() != unspecified) {
    dds_qset_lifespan(q.get(), to_dds(qos.lifespan()));
  }
  if (qos.deadline() != unspecified) {
    dds_qset_deadline(q.get(), to_dds(qos.deadline()));
  }
  const dds_duration_t lease = qos.liveliness_lease_duration() == unspecified ?
                                 DDS_INFINITY :
                                 to_dds(qos.liveliness_lease_duration());
  dds_qset_liveliness(
    q.get(),
    qos.liveliness() == LivelinessPolicy::ManualByTopic ? DDS_LIVELINESS_MANUAL_BY_TOPIC :
                                                          DDS_LIVELINESS_AUTOMATIC,
    lease);

  // An empty string sets no user data at all.
  if (!user_data.empty()) {
    dds_qset_userdata(q.get(), user_data.data(), user_data.size());
  }
  if (ignore_local) {
    // The reader does not receive samples from writers of its own participant.
    dds_qset_ignorelocal(q.get(), DDS_IGNORELOCAL_PARTICIPANT);
  }
  return q;
}

}  // namespace wire
}  // namespace rclcpp
