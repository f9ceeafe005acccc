// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#ifndef FASTDDS_PEER__PEER_ROLES_HPP_
#define FASTDDS_PEER__PEER_ROLES_HPP_

#include <fastdds/dds/domain/DomainParticipant.hpp>

#include "peer_options.hpp"

namespace fastdds_peer
{

/// Process exit status of a peer run.
enum ExitStatus : int { kOk = 0, kMismatch = 1, kTimedOut = 2, kFailed = 3 };

/// Publishes `options.count` pattern scans once a subscription has matched.
ExitStatus run_publisher(
  eprosima::fastdds::dds::DomainParticipant & participant, const PeerOptions & options);

/// Takes the first valid scan and checks it against the pattern.
ExitStatus run_subscriber(
  eprosima::fastdds::dds::DomainParticipant & participant, const PeerOptions & options);

}  // namespace fastdds_peer

#endif  // FASTDDS_PEER__PEER_ROLES_HPP_
