#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Runs every libFuzzer harness of brinkwatch_fuzz for an equal share of a time budget and prints,
# per harness, the inputs executed and the faults found.
#   run-fuzz.sh <install base> <corpus root> [total seconds]
# Each harness starts from its seed corpus in the repository (<corpus root>/<harness>/) and from
# what earlier runs found (build/fuzz-corpus/<harness>/, kept out of the repository). An input
# that finds a fault is copied into the repository's corpus, where `make test` replays it: commit
# it with the fix. libFuzzer stops a harness at its first fault.
set -uo pipefail
install_base=${1:?install base}
corpus_root=${2:?corpus root}
total_seconds=${3:-300}
here=$(cd "$(dirname "$0")" && pwd)
work_root=build/fuzz-corpus
findings_root=build/fuzz-findings

set +u
# shellcheck disable=SC1091
source "$install_base/setup.bash"
set -u
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$here/../sanitizers/lsan.supp:print_suppressions=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

harness_dir=$install_base/brinkwatch_fuzz/lib/brinkwatch_fuzz
mapfile -t harnesses < <(find "$harness_dir" -maxdepth 1 -name 'fuzz_*' -printf '%f\n' | sed 's/^fuzz_//' | sort)
if [ ${#harnesses[@]} -eq 0 ]; then
  echo "no harnesses in $harness_dir" >&2
  exit 1
fi
seconds=$((total_seconds / ${#harnesses[@]}))
[ "$seconds" -ge 1 ] || seconds=1

# Per-input limits: well above what any input of these sizes costs, so that an input that takes
# longer is a finding (the scan path's quadratic splits, exponential wildcard matching).
timeout_seconds=10
max_len=16384

summary=()
total_findings=0
for harness in "${harnesses[@]}"; do
  work=$work_root/$harness
  findings=$findings_root/$harness
  mkdir -p "$work" "$findings" "$corpus_root/$harness"
  log=$findings_root/$harness.log
  echo "== $harness: ${seconds} s"
  "$harness_dir/fuzz_$harness" -max_total_time="$seconds" -timeout="$timeout_seconds" \
    -max_len="$max_len" -print_final_stats=1 -artifact_prefix="$findings/" \
    "$work" "$corpus_root/$harness" >"$log" 2>&1
  status=$?
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  new_units=$(sed -n 's/^stat::new_units_added: *//p' "$log" | tail -1)
  found=0
  for artifact in "$findings"/*; do
    [ -f "$artifact" ] || continue
    found=$((found + 1))
    kind=$(basename "$artifact" | cut -d- -f1)
    kept=$corpus_root/$harness/$kind-$(sha1sum "$artifact" | cut -c1-16)
    mv "$artifact" "$kept"
    echo "   $kind: $kept"
  done
  if [ "$status" -ne 0 ] && [ "$found" -eq 0 ]; then
    echo "   the harness failed without an input (status $status); see $log"
    found=1
  fi
  [ "$found" -eq 0 ] || grep -m1 -E '^(==[0-9]+==ERROR|SUMMARY|.*runtime error)' "$log" | sed 's/^/   /'
  total_findings=$((total_findings + found))
  summary+=("$(printf '%-32s %12s execs %6s new inputs %3s findings' \
    "$harness" "${execs:-?}" "${new_units:-?}" "$found")")
done

echo
echo "fuzzing, ${seconds} s per harness:"
printf '%s\n' "${summary[@]}"
echo "findings: $total_findings (inputs copied into $corpus_root/<harness>/; logs in $findings_root/)"
[ "$total_findings" -eq 0 ]
