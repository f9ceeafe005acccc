// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#ifndef FASTDDS_PEER__TEST__PEER_PROCESS_HPP_
#define FASTDDS_PEER__TEST__PEER_PROCESS_HPP_

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace fastdds_peer_test {

/// The Fast DDS peer running as a child process; killed on destruction if still running.
/// It inherits the environment, so it joins the test's ROS_DOMAIN_ID on loopback.
class PeerProcess
{
public:
  explicit PeerProcess(const std::vector<std::string> & arguments);
  ~PeerProcess();
  PeerProcess(const PeerProcess &) = delete;
  PeerProcess & operator=(const PeerProcess &) = delete;

  /// Exit status if the peer has ended, without waiting.
  std::optional<int> poll();

  /// Waits up to `limit` for the peer to end; its exit status, or nothing if it still runs.
  std::optional<int> wait_for_exit(std::chrono::milliseconds limit);

private:
  std::optional<int> reap(int options);

  pid_t pid_ = -1;
  std::optional<int> exit_status_;
};

}  // namespace fastdds_peer_test

#endif  // FASTDDS_PEER__TEST__PEER_PROCESS_HPP_
