// SPDX-License-Identifier: Apache-2.0

#include "brinkwatch_scenes/crafted_scans.hpp"

namespace brinkwatch_scenes
{

SimulatedScan peeling_spiral(std::uint32_t beams)
{
  SimulatedScan scan;
  scan.config = {0.0F, 1.5707964F, beams, 0.0F, 30.0F};
  scan.ranges.resize(beams);
  scan.intensities.assign(beams, 500.0F);
  // Zero or one beam would divide by zero, so last becomes 1 and a lone beam keeps 9.9.
  const double last = beams > 1 ? static_cast<double>(beams - 1) : 1.0;
  for (std::uint32_t k = 0; k < beams; ++k) {
    scan.ranges[k] = static_cast<float>(9.9 - (9.9 - 0.05) * static_cast<double>(k) / last);
  }
  return scan;
}

}  // namespace brinkwatch_scenes
