// SPDX-License-Identifier: Apache-2.0

#ifndef BRINKWATCH_REPLAY__REPLAY_OPTIONS_HPP_
#define BRINKWATCH_REPLAY__REPLAY_OPTIONS_HPP_

#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace brinkwatch_replay
{

/// Which scans get a picture of their own.
struct DrawSelection
{
  enum class Kind { kNone, kAll, kHits, kFirstHit, kListed };
  Kind kind{Kind::kNone};
  /// Scan indices (as in scans.csv) for kListed.
  std::set<std::size_t> listed;

  bool wants(std::size_t index, bool nearby_feature, bool first_hit) const;
};

struct ReplayOptions
{
  std::string bag;
  std::string topic{"/scan"};
  std::string out_dir{"replay"};
  /// The guardian's parameters as ROS arguments: "--params-file", FILE, "-p", "name:=value", ...
  std::vector<std::string> parameter_arguments;
  DrawSelection draw;
};

extern const char * const kUsage;

/// Parses the command line (without the program name); nullopt and the reason in \p error when
/// it is not one this tool takes. Arguments after "--ros-args" (added by launchers) are ignored.
std::optional<ReplayOptions> parse_options(
  const std::vector<std::string> & arguments, std::string & error);

}  // namespace brinkwatch_replay

#endif  // BRINKWATCH_REPLAY__REPLAY_OPTIONS_HPP_
