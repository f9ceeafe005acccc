#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Runs the benchmark programs of an installed (optimised) tree and merges their figures into
# one flat JSON object, name -> number.
#   tools/scripts/run-bench.sh install/release bench-results.json [--long]
# --long soaks the guardian for 10 minutes instead of one.
# Each benchmark is one section below: run the program, turn its output into "name value" lines,
# pipe them into `bench_results.py merge`, which adds them to the results file and prints them.
set -euo pipefail
install_base=${1:?install base}
results=${2:?results file}
soak_seconds=60
if [ "${3:-}" = --long ]; then
  soak_seconds=600
fi
here=$(cd "$(dirname "$0")" && pwd)
python=/usr/bin/python3

# The colcon setup scripts read unset variables.
set +u
# shellcheck disable=SC1091
source "$install_base/setup.bash"
set -u
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Path of an installed benchmark program of brinkwatch_bench, found through the sourced tree.
bench_program() {
  local prefix prefixes
  IFS=: read -ra prefixes <<<"${AMENT_PREFIX_PATH:-}"
  for prefix in "${prefixes[@]}"; do
    if [ -x "$prefix/lib/brinkwatch_bench/$1" ]; then
      echo "$prefix/lib/brinkwatch_bench/$1"
      return
    fi
  done
  echo "benchmark program $1 is not installed in $install_base" >&2
  return 1
}

# Reads "name value" lines, adds them to the results file and prints them.
merge() { "$python" "$here/bench_results.py" merge "$results"; }

# --- detector: Brinkfinder::run and the line extractor on synthetic scans --------------------
# The logger is kept quiet; its DEBUG lines are still formatted, as on the robot.
bench_detector=$(bench_program bench_detector)
SPDLOG_STDOUT=false SPDLOG_SYSTEMD=false SPDLOG_LEVEL=info \
  "$bench_detector" --benchmark_min_time=0.2 --benchmark_repetitions=5 \
  --benchmark_report_aggregates_only=true \
  --benchmark_out="$work/detector.json" --benchmark_out_format=json >"$work/detector.txt"
grep -E "^(Benchmark|-+$)|_median " "$work/detector.txt"
"$python" "$here/bench_results.py" detector "$work/detector.json" | merge

# --- quality: detection of the shipped parameter profiles on realistic entrances and real logs --
# BENCH_QUALITY_ARGS=--full measures more entrances and the hard set (for tuning; minutes).
"$here/run-quality-bench.sh" "$install_base" ${BENCH_QUALITY_ARGS:-} | merge

# The latency benchmarks run every process on one core. Spread over two shared virtual cores, a
# round trip pays cross-core wake-ups that come and go (10 to 100 us for the same program from one
# second to the next), which would drown the difference between our runtime and ddsperf.
one_core() { taskset -c "$(($(nproc) - 1))" "$@"; }

# --- runtime_rtt: LaserScan round trip through our runtime next to ddsperf's ping-pong ---------
# Loopback only and a domain of its own; the program gives ddsperf the same settings.
runtime_rtt=$(bench_program runtime_rtt)
ROS_DOMAIN_ID=150 ROS_LOCALHOST_ONLY=1 one_core "$runtime_rtt" >"$work/runtime_rtt.txt"
merge <"$work/runtime_rtt.txt"

# --- e2e_latency: scan written to report received, through brinkwatch_node in its own process ---
e2e_latency=$(bench_program e2e_latency)
brinkwatch_node="$install_base/brinkwatch_node/lib/brinkwatch_node/brinkwatch_node"
# It also runs the guardian in-process (its own handling time): its logger too is kept quiet, off
# the figure lines.
SPDLOG_STDOUT=false SPDLOG_SYSTEMD=false SPDLOG_LEVEL=info ROS_DOMAIN_ID=151 ROS_LOCALHOST_ONLY=1 \
  one_core "$e2e_latency" "$brinkwatch_node" >"$work/e2e_latency.txt"
merge <"$work/e2e_latency.txt"

# --- soak: 40 Hz of scans and a parameter request every second, for a minute (or ten) ---------
soak=$(bench_program soak)
ROS_DOMAIN_ID=152 ROS_LOCALHOST_ONLY=1 "$soak" "$brinkwatch_node" "$soak_seconds" >"$work/soak.txt"
merge <"$work/soak.txt"

# --- bag: 1081-beam scans through a rosbag2 bag next to a bare sqlite3 loop of the same blobs ---
bench_bag=$(bench_program bench_bag)
"$bench_bag" >"$work/bag.txt"
merge <"$work/bag.txt"

# --- replay: brinkwatch_replay over a real log as a bag: reading, decoding, the guardian -------
replay_work="$work/replay"
mkdir -p "$replay_work"
"$install_base/brinkwatch_scan_replay/lib/brinkwatch_scan_replay/scan_log_to_bag" \
  "$here/../../../shared/data/laser-logs/radish_intel.scans.txt" "$replay_work/intel" --intensity 500 >/dev/null
SPDLOG_STDOUT=false SPDLOG_SYSTEMD=false SPDLOG_LEVEL=info ROS_DOMAIN_ID=153 ROS_LOCALHOST_ONLY=1 \
  "$install_base/brinkwatch_replay/lib/brinkwatch_replay/brinkwatch_replay" "$replay_work/intel" \
  --out "$replay_work/out" >"$work/replay.txt"
sed -n 's/^replay: [0-9]* scans in [0-9.]* s, \([0-9]*\) scans\/s.*/replay_scans_per_s \1/p' \
  "$work/replay.txt" | merge
