// SPDX-License-Identifier: Apache-2.0

#ifndef BRINKWATCH_REPLAY__SCANS_CSV_HPP_
#define BRINKWATCH_REPLAY__SCANS_CSV_HPP_

#include <fstream>
#include <string>

#include "scan_row.hpp"

namespace brinkwatch_replay
{

/// scans.csv: a header line, then one line per scan as it is replayed.
class ScansCsv
{
public:
  /// Throws std::runtime_error naming \p path when it cannot be created.
  explicit ScansCsv(const std::string & path);
  void write(const ScanRow & row);
  /// Throws std::runtime_error when what was written did not reach the file.
  void close();

private:
  std::string path_;
  std::ofstream file_;
};

}  // namespace brinkwatch_replay

#endif  // BRINKWATCH_REPLAY__SCANS_CSV_HPP_
