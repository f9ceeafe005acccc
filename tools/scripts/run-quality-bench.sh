#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Runs bench_quality of an installed tree over the guardian's parameter files: the defaults
# (brinkwatch.yaml, as "specified") and every scanner profile (config/profiles/*.yaml), against
# the recorded scans beside the repository. Prints the figures as "name value" lines.
#   tools/scripts/run-quality-bench.sh install/release [--full]
set -euo pipefail
install_base=${1:?install base}
shift
here=$(cd "$(dirname "$0")" && pwd)
logs=${BRINKWATCH_LASER_LOGS:-$here/../../../shared/data/laser-logs}

set +u
# shellcheck disable=SC1091
source "$install_base/setup.bash"
set -u

# An installed file of a package, found through the sourced tree.
installed() {
  local prefix prefixes
  IFS=: read -ra prefixes <<<"${AMENT_PREFIX_PATH:-}"
  for prefix in "${prefixes[@]}"; do
    if [ -e "$prefix/$1" ]; then
      echo "$prefix/$1"
      return
    fi
  done
  echo "$1 is not installed in $install_base" >&2
  return 1
}

bench_quality=$(installed lib/brinkwatch_bench/bench_quality)
config=$(installed share/brinkwatch_node/config)
profiles=(--profile "specified=$config/brinkwatch.yaml")
for file in "$config"/profiles/*.yaml; do
  [ -e "$file" ] || continue
  profiles+=(--profile "$(basename "$file" .yaml)=$file")
done
SPDLOG_STDOUT=false SPDLOG_SYSTEMD=false SPDLOG_LEVEL=info \
  "$bench_quality" --logs "$logs" "${profiles[@]}" "$@"
