#!/usr/bin/env bash
# Fails when a tracked C++ file differs from what clang-format makes of it (`make format` fixes).
set -euo pipefail
cd "$(dirname "$0")/../.."
mapfile -t files < <(git ls-files '*.cpp' '*.hpp' '*.h')
clang-format --dry-run -Werror "${files[@]}"
echo "clang-format: ${#files[@]} files formatted"
