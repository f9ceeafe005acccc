// SPDX-License-Identifier: Apache-2.0

#include "scans_csv.hpp"

#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string>

namespace brinkwatch_replay
{

ScansCsv::ScansCsv(const std::string & path)
: path_(path), file_(path, std::ios::out | std::ios::trunc)
{
  if (!file_) {
    throw std::runtime_error(path + ": cannot be created");
  }
  file_ << "scan,stamp,checked,points,segments,suitable_segments,pairs,nearby_feature,"
           "nearer_edge_m,time_us\n";
}

void ScansCsv::write(const ScanRow & row)
{
  // Left empty when there is no pair (NaN), which gives an empty field between two commas.
  char distance[32] = "";
  if (std::isfinite(row.nearer_edge_m)) {
    std::snprintf(distance, sizeof(distance), "%.3f", row.nearer_edge_m);
  }
  char time_us[32];
  std::snprintf(time_us, sizeof(time_us), "%.1f", row.time_us);
  file_ << row.index << ',' << stamp_text(row.stamp) << ',' << (row.checked ? 1 : 0) << ','
        << row.points << ',' << row.segments << ',' << row.suitable_segments << ',' << row.pairs
        << ',' << (row.nearby_feature ? 1 : 0) << ',' << distance << ',' << time_us << '\n';
}

void ScansCsv::close()
{
  // Checked after close, so a failure in the final flush is reported as well as any earlier write
  // error.
  file_.close();
  if (!file_) {
    throw std::runtime_error(path_ + ": could not be written completely");
  }
}

}  // namespace brinkwatch_replay
