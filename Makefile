# SPDX-License-Identifier: Apache-2.0
# Entry points of the workspace. Every target installs what it needs first, so each one works on a
# fresh Debian 12 machine.
#   make run    optimised build, then the demo: the guardian watching a replayed escalator approach
#   make test   sanitizer build, the format and clang-tidy checks, then every test inside a
#               loopback-only network namespace
#   make bench  optimised build, then the benchmarks; figures also go to bench-results.json
#               (BENCH_ARGS=--long soaks the guardian for 10 minutes instead of one)
#   make fuzz   clang/libFuzzer build, then every fuzz harness for FUZZ_SECONDS in all
#   make pictures  optimised build, then the README's pictures redrawn by brinkwatch_replay

SHELL := /bin/bash
PYTHON := /usr/bin/python3
COLCON := $(PYTHON) -m colcon
JOBS ?= 2
FUZZ_SECONDS ?= 300

COMMON_CMAKE_ARGS := -DPython3_EXECUTABLE=$(PYTHON) -DCMAKE_EXPORT_COMPILE_COMMANDS=ON

.PHONY: all deps fuzz-deps build build-test build-fuzz run test bench fuzz pictures format clean

all: build

deps:
	@tools/scripts/install-deps.sh

fuzz-deps:
	@tools/scripts/install-deps.sh --fuzz

build: deps
	MAKEFLAGS= $(COLCON) build --build-base build/release --install-base install/release \
	  --parallel-workers $(JOBS) --event-handlers console_cohesion- summary+ \
	  --cmake-args $(COMMON_CMAKE_ARGS) -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF

# The benchmarks have no tests and build (optimised) with `make bench` and `make run`: leaving
# them out keeps `make test` within its time.
build-test: deps
	MAKEFLAGS= $(COLCON) build --build-base build/test --install-base install/test \
	  --parallel-workers $(JOBS) --packages-skip brinkwatch_bench \
	  --event-handlers console_cohesion- summary+ \
	  --cmake-args $(COMMON_CMAKE_ARGS) -DCMAKE_BUILD_TYPE=Debug -DBUILD_TESTING=ON \
	  -DBRINKWATCH_SANITIZERS=address,undefined

# Every package is instrumented for libFuzzer's coverage, so the harnesses see into rclcpp, the
# guardian and the detector. clang's warnings differ from gcc's, so they do not stop this build.
build-fuzz: fuzz-deps
	MAKEFLAGS= $(COLCON) build --build-base build/fuzz --install-base install/fuzz \
	  --parallel-workers $(JOBS) --packages-up-to brinkwatch_fuzz \
	  --event-handlers console_cohesion- summary+ \
	  --cmake-args $(COMMON_CMAKE_ARGS) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF \
	  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DBRINKWATCH_WERROR=OFF \
	  -DBRINKWATCH_SANITIZERS=address,undefined,fuzzer-no-link -DBRINKWATCH_FUZZ=ON

run: build
	tools/scripts/run-demo.sh install/release

# The house checks run first: a mis-formatted file or a clang-tidy finding fails the target.
test: build-test
	tools/scripts/check-format.sh
	tools/scripts/check-tidy.sh build/test
	tools/scripts/run-tests.sh build/test install/test

bench: build
	tools/scripts/run-bench.sh install/release bench-results.json $(BENCH_ARGS)

pictures: build
	tools/scripts/make-pictures.sh install/release docs/pictures

fuzz: build-fuzz
	tools/scripts/run-fuzz.sh install/fuzz tools/brinkwatch_fuzz/corpus $(FUZZ_SECONDS)

format:
	git ls-files '*.cpp' '*.hpp' '*.h' | xargs clang-format -i

clean:
	rm -rf build install log
