// SPDX-License-Identifier: Apache-2.0

#ifndef BRINKWATCH_REPLAY__REPLAY_SUMMARY_HPP_
#define BRINKWATCH_REPLAY__REPLAY_SUMMARY_HPP_

#include <cstddef>
#include <optional>
#include <ostream>
#include <vector>

#include "scan_row.hpp"

namespace brinkwatch_replay
{

/// The figures of a whole replay, gathered scan by scan.
class ReplaySummary
{
public:
  void add(const ScanRow & row);
  void add_undecodable()
  {
    ++undecodable_;
  }
  std::size_t scans() const
  {
    return rows_.size();
  }
  const std::vector<ScanRow> & rows() const
  {
    return rows_;
  }
  const std::optional<ScanRow> & first_hit() const
  {
    return first_hit_;
  }

  /// The summary lines; \p elapsed_s is the wall time of reading, decoding and checking.
  void print(std::ostream & out, double elapsed_s) const;

private:
  std::vector<ScanRow> rows_;
  std::optional<ScanRow> first_hit_;
  std::size_t undecodable_{0};
};

}  // namespace brinkwatch_replay

#endif  // BRINKWATCH_REPLAY__REPLAY_SUMMARY_HPP_
