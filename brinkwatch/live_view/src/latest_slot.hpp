// SPDX-License-Identifier: Apache-2.0

#ifndef BRINKWATCH_LIVE_VIEW__SRC__LATEST_SLOT_HPP_
#define BRINKWATCH_LIVE_VIEW__SRC__LATEST_SLOT_HPP_

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

namespace live_view
{

/// Holds the newest message of one channel between a producer and the server's thread.
/**
 * Both sides hold the lock only to swap a pointer, so the producer (the scan path) never waits
 * for more than that; a message not taken before the next one is counted as replaced.
 */
class LatestSlot
{
public:
  struct Sample
  {
    std::shared_ptr<const void> message;
    std::uint64_t receive_time_ns;
    std::uint64_t sequence;
  };

  void put(std::shared_ptr<const void> message, std::uint64_t receive_time_ns)
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (sample_.message) {
      ++replaced_;
    }
    sample_ = Sample{std::move(message), receive_time_ns, ++sequence_};
  }

  /// The message put since the last take, if any.
  std::optional<Sample> take()
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!sample_.message) {
      return std::nullopt;
    }
    Sample taken = std::move(sample_);
    sample_ = Sample{};
    return taken;
  }

  std::uint64_t replaced() const
  {
    std::lock_guard<std::mutex> lock(mutex_);
    return replaced_;
  }

private:
  mutable std::mutex mutex_;
  Sample sample_{};
  std::uint64_t sequence_{0};
  std::uint64_t replaced_{0};
};

}  // namespace live_view

#endif  // BRINKWATCH_LIVE_VIEW__SRC__LATEST_SLOT_HPP_
