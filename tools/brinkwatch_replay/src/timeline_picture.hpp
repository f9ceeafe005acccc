// SPDX-License-Identifier: Apache-2.0

#ifndef BRINKWATCH_REPLAY__TIMELINE_PICTURE_HPP_
#define BRINKWATCH_REPLAY__TIMELINE_PICTURE_HPP_

#include <string>
#include <vector>

#include "scan_row.hpp"

namespace brinkwatch_replay
{

/// Writes `<stem>.png` and `<stem>.svg`: per scan of the bag its suitable segments and pairs,
/// and under them a band of verdicts. Returns the PNG's path.
std::string write_timeline_picture(
  const std::string & stem, const std::string & title, const std::vector<ScanRow> & rows);

}  // namespace brinkwatch_replay

#endif  // BRINKWATCH_REPLAY__TIMELINE_PICTURE_HPP_
