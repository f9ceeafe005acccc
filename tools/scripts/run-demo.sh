#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# The main job: brinkwatch_node with the demo parameters watching a replayed drive into an
# escalator entrance, with the report echoed as it arrives. Everything stays on loopback.
set -euo pipefail
install_base=$(cd "${1:?install base}" && pwd)
# shellcheck disable=SC1091
set +u
source "$install_base/setup.bash"
set -u

export ROS_LOCALHOST_ONLY=1
export ROS_DOMAIN_ID=${ROS_DOMAIN_ID:-42}
export SPDLOG_STDOUT=true SPDLOG_SYSTEMD=false SPDLOG_LEVEL=info

node_pid="" echo_pid=""
stop() {
  for pid in $echo_pid $node_pid; do
    kill -INT "$pid" 2>/dev/null || true
  done
  wait 2>/dev/null || true
}
trap stop EXIT

live_view_port=${LIVE_VIEW_PORT:-8765}
echo "== starting brinkwatch_node (lifecycle node /safe_guardian) with demo.yaml"
"$install_base/brinkwatch_node/lib/brinkwatch_node/brinkwatch_node" --ros-args \
  --params-file "$install_base/brinkwatch_node/share/brinkwatch_node/config/demo.yaml" \
  -p live_view_port:="$live_view_port" -p diagnostics_period:=1.0 -p scan_timeout:=1.0 &
node_pid=$!
echo "== live view while the demo runs: open http://127.0.0.1:$live_view_port/ in a browser"
echo "   Foxglove or Lichtblick: Open connection > Foxglove WebSocket > ws://127.0.0.1:$live_view_port"

echo "== waiting for the report on /exception_handle (ros2 topic echo)"
ros2 topic echo /exception_handle --once &
echo_pid=$!

echo "== replaying a drive into an escalator entrance at 15 Hz on /filter_scan"
"$install_base/brinkwatch_scan_replay/lib/brinkwatch_scan_replay/scan_replay"

# The report arrives while the robot is still short of the entrance; give the echo a moment.
for _ in $(seq 50); do
  kill -0 "$echo_pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$echo_pid" 2>/dev/null; then
  echo "== no report arrived"
  exit 1
fi
wait "$echo_pid" && echo_pid=""
echo "== report received; stopping brinkwatch_node"
kill -INT "$node_pid"
wait "$node_pid"
echo "== brinkwatch_node exited with $?"
node_pid=""

# The same approach as a bag (the same scans, generated again), replayed offline through the
# guardian's own scan path: the scan that triggered the report, drawn.
echo "== drawing the scan that triggered the report (brinkwatch_replay)"
out_dir=${DEMO_OUT:-demo-replay}
bag_dir=$(mktemp -d)
trap 'stop; rm -rf "$bag_dir"' EXIT
"$install_base/brinkwatch_scan_replay/lib/brinkwatch_scan_replay/scan_replay" --ros-args \
  -p bag:="$bag_dir/approach" -p topic:=/scan
"$install_base/brinkwatch_replay/lib/brinkwatch_replay/brinkwatch_replay" "$bag_dir/approach" \
  --params-file "$install_base/brinkwatch_node/share/brinkwatch_node/config/demo.yaml" \
  --out "$out_dir" --draw first
