#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Runs every package's tests from a built tree. As root the tests run in a private network
# namespace with only loopback, so no DDS traffic can leave the machine; otherwise they run
# with ROS_LOCALHOST_ONLY=1.
set -uo pipefail
build_base=${1:?build base}
install_base=${2:?install base}
here=$(cd "$(dirname "$0")" && pwd)

export ROS_LOCALHOST_ONLY=1
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$here/../sanitizers/lsan.supp:print_suppressions=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

run() {
  # The colcon setup scripts read unset variables.
  set +u
  # shellcheck disable=SC1091
  source "$install_base/setup.bash"
  set -u
  # Packages the test build leaves out (the benchmarks) have nothing to test.
  local unbuilt=()
  for package in $(/usr/bin/python3 -m colcon list --names-only); do
    [ -d "$build_base/$package" ] || unbuilt+=("$package")
  done
  /usr/bin/python3 -m colcon test --build-base "$build_base" --install-base "$install_base" \
    --parallel-workers 2 --event-handlers console_cohesion- summary+ \
    ${unbuilt[@]+--packages-skip "${unbuilt[@]}"} \
    --ctest-args --output-on-failure --timeout 300
  /usr/bin/python3 -m colcon test-result --test-result-base "$build_base" --verbose
}

if [ "$(id -u)" -eq 0 ] && [ "${BRINKWATCH_NO_NETNS:-0}" != 1 ]; then
  export -f run
  export build_base install_base
  unshare -n bash -c 'ip link set lo up && run'
  status=$?
else
  run
  status=$?
fi

summary=$(/usr/bin/python3 -m colcon test-result --test-result-base "$build_base" 2>/dev/null | grep '^Summary:' || true)
# "Summary: T tests, E errors, F failures, S skipped"
read -r total errors failures skipped < <(echo "$summary" | sed -E 's/[^0-9]+/ /g')
total=${total:-0}; errors=${errors:-0}; failures=${failures:-0}; skipped=${skipped:-0}
failed=$((errors + failures))
passed=$((total - failed - skipped))
echo "tests: ${passed} passed, ${failed} failed, ${skipped} skipped"
if [ "$total" -eq 0 ] || [ "$failed" -ne 0 ]; then
  exit 1
fi
exit "$status"
