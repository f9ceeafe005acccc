#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Installs the Debian packages the workspace needs; does nothing when they are all present.
# With --fuzz, also the clang toolchain with libFuzzer that `make fuzz` builds with.
set -euo pipefail

packages=(
  build-essential cmake git iproute2 util-linux
  # colcon and, by name, every extension the Makefile and scripts rely on: Debian installs them
  # only as recommendations, which this script does not take.
  colcon python3-colcon-core python3-colcon-ros python3-colcon-cmake python3-colcon-bash
  python3-colcon-output python3-colcon-parallel-executor python3-colcon-test-result
  python3-colcon-package-selection python3-colcon-package-information python3-colcon-metadata
  python3-colcon-recursive-crawl python3-colcon-library-path python3-colcon-pkg-config
  python3-colcon-defaults python3-colcon-cd python3-colcon-argcomplete
  ament-cmake rosidl-cmake rosidl-generator-c-cpp
  librosidl-typesupport-introspection-c-cpp-dev python3-rosidl
  librcutils-dev librcpputils-dev libament-index-cpp-dev
  cyclonedds-dev cyclonedds-tools
  libfastrtps-dev
  libspdlog-dev libfmt-dev libeigen3-dev libsystemd-dev systemd libyaml-cpp-dev
  # rosbag2's storage and message compression
  libsqlite3-dev libzstd-dev
  # brinkwatch_replay's pictures
  libcairo2-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  # the live view: Boost.Beast (HTTP and WebSocket), nlohmann's JSON; its tests drive it with a
  # Node.js client and the page in chromium
  libboost-dev nlohmann-json3-dev nodejs chromium
  # the house checks that make test runs
  clang-format clang-tidy
)
# Debian's npm goes with Debian's nodejs; a machine with another Node.js has its own npm.
command -v npm >/dev/null || packages+=(npm)
if [ "${1:-}" = --fuzz ]; then
  packages+=(clang libclang-rt-14-dev llvm)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "installing: ${missing[*]}"
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO=sudo
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
