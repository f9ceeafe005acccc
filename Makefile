# SPDX-License-Identifier: Apache-2.0
# Entry points of the workspace. Every target installs what it needs first, so each one works on a
# fresh Debian 12 machine.
#   make run    optimised build, then the demo: the guardian watching a replayed escalator approach
#   make test   sanitizer build, then every test inside a loopback-only network namespace
#   make bench  optimised build, then the benchmarks; figures also go to bench-results.json

SHELL := /bin/bash
PYTHON := /usr/bin/python3
COLCON := $(PYTHON) -m colcon
JOBS ?= 2

COMMON_CMAKE_ARGS := -DPython3_EXECUTABLE=$(PYTHON) -DCMAKE_EXPORT_COMPILE_COMMANDS=ON

.PHONY: all deps build build-test run test bench format clean

all: build

deps:
	@tools/scripts/install-deps.sh

build: deps
	MAKEFLAGS= $(COLCON) build --build-base build/release --install-base install/release \
	  --parallel-workers $(JOBS) --event-handlers console_cohesion- summary+ \
	  --cmake-args $(COMMON_CMAKE_ARGS) -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF

build-test: deps
	MAKEFLAGS= $(COLCON) build --build-base build/test --install-base install/test \
	  --parallel-workers $(JOBS) --event-handlers console_cohesion- summary+ \
	  --cmake-args $(COMMON_CMAKE_ARGS) -DCMAKE_BUILD_TYPE=Debug -DBUILD_TESTING=ON \
	  -DBRINKWATCH_SANITIZERS=address,undefined

run: build
	tools/scripts/run-demo.sh install/release

test: build-test
	tools/scripts/run-tests.sh build/test install/test

bench: build
	tools/scripts/run-bench.sh install/release bench-results.json

format:
	git ls-files '*.cpp' '*.hpp' '*.h' | xargs clang-format -i

clean:
	rm -rf build install log
