#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Runs clang-tidy (checks in .clang-tidy) over the C++ sources of brinkwatch/ and platform/, with
# the compile commands of a colcon build base. Fails on any finding.
#   check-tidy.sh BUILD_BASE
set -euo pipefail
build_base=$(cd "${1:?build base}" && pwd)
top=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One compilation database for the workspace: colcon writes one per package.
/usr/bin/python3 - "$build_base" "$work/compile_commands.json" <<'PY'
import glob, json, sys
commands = []
for path in sorted(glob.glob(sys.argv[1] + "/*/compile_commands.json")):
    with open(path) as f:
        commands += json.load(f)
with open(sys.argv[2], "w") as f:
    json.dump(commands, f)
PY

mapfile -t files < <(cd "$top" && git ls-files 'brinkwatch/*.cpp' 'platform/*.cpp' | sed "s|^|$top/|")
# Only files that some package compiles: the database knows how.
mapfile -t files < <(/usr/bin/python3 - "$work/compile_commands.json" "${files[@]}" <<'PY'
import json, os, sys
known = {os.path.realpath(os.path.join(c["directory"], c["file"])) for c in json.load(open(sys.argv[1]))}
print("\n".join(f for f in sys.argv[2:] if os.path.realpath(f) in known))
PY
)
echo "clang-tidy: ${#files[@]} files"
status=0
# The build compiler is GCC, whose -Wconversion leaves signedness alone; clang's includes it.
run-clang-tidy -quiet -j "$(nproc)" -extra-arg=-Wno-sign-conversion -p "$work" "${files[@]}" >"$work/tidy.log" 2>&1 || status=$?
# A finding in a header is reported once for every file that includes it: print each once.
sed 's/\x1b\[[0-9;]*m//g' "$work/tidy.log" | grep -E '^/.*: (warning|error): ' | sort -u >"$work/findings" || true
if [ -s "$work/findings" ]; then
  sed "s|^$top/||" "$work/findings"
  echo "clang-tidy: $(wc -l <"$work/findings") findings"
  exit 1
fi
if [ "$status" -ne 0 ]; then
  sed 's/\x1b\[[0-9;]*m//g' "$work/tidy.log" | tail -n 20
  echo "clang-tidy: failed without a finding (exit $status)"
  exit 1
fi
echo "clang-tidy: no findings"
