#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# The pictures the README shows, drawn by brinkwatch_replay: the demo's synthetic approach (its
# first scan with a nearby feature and its timeline) and one scan of a real log.
#   tools/scripts/make-pictures.sh install/release docs/pictures
set -euo pipefail
install_base=$(cd "${1:?install base}" && pwd)
pictures=${2:?pictures directory}
here=$(cd "$(dirname "$0")" && pwd)
logs="$here/../../../shared/data/laser-logs"
set +u
# shellcheck disable=SC1091
source "$install_base/setup.bash"
set -u
export ROS_LOCALHOST_ONLY=1 SPDLOG_STDOUT=true SPDLOG_SYSTEMD=false SPDLOG_LEVEL=warn
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$pictures"

replay="$install_base/brinkwatch_replay/lib/brinkwatch_replay/brinkwatch_replay"
tools="$install_base/brinkwatch_scan_replay/lib/brinkwatch_scan_replay"

"$tools/scan_replay" --ros-args -p bag:="$work/approach" -p topic:=/scan >/dev/null
"$replay" "$work/approach" --out "$work/approach-out" --draw first \
  --params-file "$install_base/brinkwatch_node/share/brinkwatch_node/config/demo.yaml"
cp "$(ls "$work"/approach-out/scan_*.png | head -n 1)" "$pictures/approach_first_hit.png"
cp "$work/approach-out/timeline.png" "$pictures/approach_timeline.png"

# A corridor of the Intel lab: long straight walls, none of them an escalator.
"$tools/scan_log_to_bag" "$logs/radish_intel.scans.txt" "$work/intel" --intensity 500 >/dev/null
"$replay" "$work/intel" --out "$work/intel-out" --draw "${INTEL_SCAN:-300}"
cp "$work"/intel-out/scan_*.png "$pictures/intel_scan.png"
cp "$work/intel-out/timeline.png" "$pictures/intel_timeline.png"
ls -l "$pictures"
