// SPDX-License-Identifier: Apache-2.0

#include "quality/profile.hpp"

#include <yaml-cpp/yaml.h>

#include <functional>
#include <map>
#include <stdexcept>
#include <string>

namespace quality
{

namespace
{

// The guardian's node parameters that reach the detector, the windows and the confirmation,
// by name. Values a parameter file leaves out keep the guardian's defaults.
std::map<std::string, std::function<void(Profile &, const YAML::Node &)>> setters()
{
  using P = Profile;
  using N = YAML::Node;
  // Maps each parameter name to a setter that converts the YAML value with as<T>. A type mismatch
  // throws a YAML exception, which load_profile rewraps. The intensity and range keys fill
  // profile.window, confirm_scans and confirm_window fill the Profile itself, and all others fill
  // profile.param.
  return {
    {"min_intensity", [](P & p, const N & v) { p.window.min_intensity = v.as<double>(); }},
    {"max_intensity", [](P & p, const N & v) { p.window.max_intensity = v.as<double>(); }},
    {"min_range", [](P & p, const N & v) { p.window.min_range = v.as<double>(); }},
    {"max_range", [](P & p, const N & v) { p.window.max_range = v.as<double>(); }},
    {"threshold_split_neighbor",
     [](P & p, const N & v) { p.param.threshold_split_neighbor = v.as<bool>(); }},
    {"threshold_split", [](P & p, const N & v) { p.param.threshold_split = v.as<double>(); }},
    {"min_length", [](P & p, const N & v) { p.param.min_length = v.as<double>(); }},
    {"min_points_per_line",
     [](P & p, const N & v) { p.param.min_points_per_line = v.as<std::int32_t>(); }},
    {"min_points_per_unit",
     [](P & p, const N & v) { p.param.min_points_per_unit = v.as<std::int32_t>(); }},
    {"line_feature_length",
     [](P & p, const N & v) { p.param.line_feature_length = v.as<double>(); }},
    {"line_feature_err_precent",
     [](P & p, const N & v) { p.param.line_feature_err_precent = v.as<double>(); }},
    {"feature_angle_sin_err",
     [](P & p, const N & v) { p.param.feature_angle_sin_err = v.as<double>(); }},
    {"feature_distance_min",
     [](P & p, const N & v) { p.param.feature_distance_min = v.as<double>(); }},
    {"feature_distance_max",
     [](P & p, const N & v) { p.param.feature_distance_max = v.as<double>(); }},
    {"unsafe_distance", [](P & p, const N & v) { p.param.unsafe_distance = v.as<double>(); }},
    {"breakpoint_angle", [](P & p, const N & v) { p.param.breakpoint_angle = v.as<double>(); }},
    {"range_noise", [](P & p, const N & v) { p.param.range_noise = v.as<double>(); }},
    {"threshold_split_per_metre",
     [](P & p, const N & v) { p.param.threshold_split_per_metre = v.as<double>(); }},
    {"merge_angle_sin", [](P & p, const N & v) { p.param.merge_angle_sin = v.as<double>(); }},
    {"merge_gap", [](P & p, const N & v) { p.param.merge_gap = v.as<double>(); }},
    {"merge_residual", [](P & p, const N & v) { p.param.merge_residual = v.as<double>(); }},
    {"perpendicular_spacing",
     [](P & p, const N & v) { p.param.perpendicular_spacing = v.as<bool>(); }},
    {"min_edge_overlap", [](P & p, const N & v) { p.param.min_edge_overlap = v.as<double>(); }},
    {"nearness_by_closest_point",
     [](P & p, const N & v) { p.param.nearness_by_closest_point = v.as<bool>(); }},
    {"entrance_alignment", [](P & p, const N & v) { p.param.entrance_alignment = v.as<double>(); }},
    {"observed_ends", [](P & p, const N & v) { p.param.observed_ends = v.as<bool>(); }},
    {"confirm_scans", [](P & p, const N & v) { p.confirm_scans = v.as<std::int32_t>(); }},
    {"confirm_window", [](P & p, const N & v) { p.confirm_window = v.as<std::int32_t>(); }},
  };
}

/// The guardian's node defaults, which a parameter file overrides.
Profile guardian_defaults()
{
  // Fields not assigned below keep the default values of Profile and BrinkfinderParam.
  Profile profile;
  method::BrinkfinderParam & p = profile.param;
  // load_profile applies the file's setters after these assignments, so any same-named key in the
  // file overrides these values.
  p.threshold_split_neighbor = true;
  p.threshold_split = 0.01;
  p.min_length = 0.05;
  p.min_points_per_line = 5;
  p.min_points_per_unit = 5;
  p.line_feature_length = 10.0;
  p.line_feature_err_precent = 0.1;
  p.feature_angle_sin_err = 0.1;
  p.feature_distance_min = 0.7;
  p.feature_distance_max = 2.5;
  p.unsafe_distance = 1.0;
  return profile;
}

}  // namespace

Profile load_profile(const std::string & name, const std::string & path)
{
  Profile profile = guardian_defaults();
  // name and path are the two halves of a --profile NAME=FILE argument, split by the caller.
  profile.name = name;
  profile.path = path;
  // LoadFile throws on a missing or unparsable file. yaml-cpp exceptions derive from
  // std::runtime_error, so the caller's std::exception handler reports them.
  const YAML::Node file = YAML::LoadFile(path);
  YAML::Node parameters;
  // Top-level entries are keyed by node name, as in "brinkwatch_node: ros__parameters: {...}". The
  // first entry with ros__parameters wins, and any later ones are ignored.
  for (const auto & node : file) {
    if (node.second["ros__parameters"]) {
      parameters = node.second["ros__parameters"];
      break;
    }
  }
  // An absent block, or one that is a scalar or a list, is rejected with the file's path.
  if (!parameters || !parameters.IsMap()) {
    throw std::runtime_error(path + ": no ros__parameters");
  }
  // setters() builds a new map on each call, so each load gets its own copy.
  const auto known = setters();
  for (const auto & entry : parameters) {
    const auto key = entry.first.as<std::string>();
    const auto setter = known.find(key);
    // Unknown keys are skipped silently, so parameters for other parts of the node do not stop
    // loading.
    if (setter == known.end()) {
      continue;
    }
    // A conversion failure is rethrown as "path: key: " followed by yaml-cpp's message, naming the
    // file and key that failed.
    try {
      setter->second(profile, entry.second);
    } catch (const YAML::Exception & error) {
      throw std::runtime_error(path + ": " + key + ": " + error.what());
    }
  }
  return profile;
}

}  // namespace quality
