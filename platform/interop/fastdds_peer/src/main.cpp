// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#include <fastdds/dds/domain/DomainParticipantFactory.hpp>

#include <iostream>
#include <stdexcept>

#include "peer_options.hpp"
#include "peer_roles.hpp"
#include "ros_participant.hpp"

int main(int argc, char ** argv)
{
  namespace dds = eprosima::fastdds::dds;
  using fastdds_peer::ExitStatus;

  fastdds_peer::PeerOptions options;
  fastdds_peer::RosEnvironment env;
  // An std::invalid_argument thrown by either call ends up here, so a bad option and a bad
  // environment get the same reply: the error text, then the usage.
  try {
    options = fastdds_peer::parse_peer_options(argc, argv);
    env = fastdds_peer::read_ros_environment();
  } catch (const std::invalid_argument & e) {
    std::cerr << "fastdds_peer: " << e.what() << "\n" << fastdds_peer::kPeerUsage;
    // Usage errors exit with 64, which is kept apart from the 0, 1 and 2 statuses that the usage
    // text promises for the run itself.
    return 64;
  }

  dds::DomainParticipant * participant = fastdds_peer::create_ros_participant(env);
  if (participant == nullptr) {
    std::cerr << "fastdds_peer: could not join DDS domain " << env.domain_id << std::endl;
    return ExitStatus::kFailed;
  }
  // Each role creates its own topic and endpoint on this participant and returns the status the
  // process exits with.
  const ExitStatus status = options.mode == fastdds_peer::Mode::kPublish ?
                              fastdds_peer::run_publisher(*participant, options) :
                              fastdds_peer::run_subscriber(*participant, options);
  // Fast DDS refuses to delete a participant that still owns entities, so the writer or reader,
  // the publisher or subscriber and the topic go first.
  participant->delete_contained_entities();
  dds::DomainParticipantFactory::get_instance()->delete_participant(participant);
  return status;
}
