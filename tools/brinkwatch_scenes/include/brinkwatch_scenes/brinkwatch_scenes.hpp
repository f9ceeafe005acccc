// SPDX-License-Identifier: Apache-2.0

#ifndef BRINKWATCH_SCENES__BRINKWATCH_SCENES_HPP_
#define BRINKWATCH_SCENES__BRINKWATCH_SCENES_HPP_

#include "brinkwatch_scenes/entrance.hpp"
#include "brinkwatch_scenes/laser_log.hpp"
#include "brinkwatch_scenes/scan_points.hpp"
#include "brinkwatch_scenes/scanner.hpp"
#include "brinkwatch_scenes/scenes.hpp"
#include "brinkwatch_scenes/sensor_model.hpp"
#include "brinkwatch_scenes/world.hpp"

#endif  // BRINKWATCH_SCENES__BRINKWATCH_SCENES_HPP_
