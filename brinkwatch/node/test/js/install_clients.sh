#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Installs the live view's test clients from the lock file (npm ci) into the build tree. Without
# the npm registry (a machine with no network, or one whose proxy npm does not trust) the build
# goes on without them and the tests that need them are skipped, saying why.
#   install_clients.sh NPM JS_DIR STAMP
set -uo pipefail
npm=${1:?npm} js_dir=${2:?directory} stamp=${3:?stamp file}
cd "$js_dir" || exit 1
if ! "$npm" ci --prefer-offline --no-audit --no-fund --loglevel=error; then
  rm -rf node_modules
  echo "warning: npm ci failed: the live view's client tests will be skipped" >&2
fi
touch "$stamp"
