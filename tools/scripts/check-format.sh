#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Fails when a tracked C++ file differs from what clang-format makes of it (`make format` fixes
# that), or when a source file lacks its SPDX licence line.
set -euo pipefail
cd "$(dirname "$0")/../.."
mapfile -t files < <(git ls-files '*.cpp' '*.hpp' '*.h')
clang-format --dry-run -Werror "${files[@]}"
echo "clang-format: ${#files[@]} files formatted"

# Every source file says its licence, also once copied out of its package.
mapfile -t unlicensed < <(git ls-files '*.cpp' '*.hpp' '*.h' '*.cmake' '*CMakeLists.txt' '*.sh' '*.py' \
  '*.yaml' | xargs grep -L 'SPDX-License-Identifier: Apache-2.0')
if [ ${#unlicensed[@]} -ne 0 ]; then
  printf '%s: no SPDX-License-Identifier line\n' "${unlicensed[@]}"
  exit 1
fi
