// SPDX-License-Identifier: Apache-2.0

#ifndef BRINKWATCH_BENCH__QUALITY__PROFILE_HPP_
#define BRINKWATCH_BENCH__QUALITY__PROFILE_HPP_

#include <cstdint>
#include <string>

#include "brinkfinder/brinkfinder.hpp"
#include "brinkwatch_scenes/scan_points.hpp"

namespace quality
{

/// A parameter file of the guardian as the benchmark uses it: the detector's record, the
/// sample windows and the confirmation over time.
struct Profile
{
  std::string name;
  std::string path;
  method::BrinkfinderParam param;
  brinkwatch_scenes::SampleWindow window;
  std::int32_t confirm_scans{1};
  std::int32_t confirm_window{1};
};

/// Reads the `ros__parameters` of the first node in the YAML file at \p path, starting from the
/// guardian's defaults. Unknown keys are left alone (they are the node's own); a value of the
/// wrong type throws with the key's name.
Profile load_profile(const std::string & name, const std::string & path);

}  // namespace quality

#endif  // BRINKWATCH_BENCH__QUALITY__PROFILE_HPP_
