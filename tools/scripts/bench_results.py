#!/usr/bin/python3
# SPDX-License-Identifier: Apache-2.0
"""Collects benchmark figures into one flat JSON object (name -> number).

  bench_results.py merge RESULTS_JSON
      Reads "name value" lines on standard input, adds or replaces them in RESULTS_JSON (created
      if missing) and prints them. Any benchmark program can feed it.
  bench_results.py detector GBENCH_JSON
      Prints the detector figures from Google Benchmark JSON output of bench_detector as
      "name value" lines: detector_run_us_<points> (median CPU time per scan, the slower of the
      two scenes), detector_scaling_exponent (least-squares slope of log time over log points)
      and detector_worst_case_ratio_<points> (the costliest crafted scan over the cheaper of the
      two normal scenes of the same point count).
"""

import json
import math
import os
import re
import sys
import tempfile

TO_MICROSECONDS = {"ns": 1e-3, "us": 1.0, "ms": 1e3, "s": 1e6}


def merge(results_path, lines):
    results = {}
    if os.path.exists(results_path):
        with open(results_path, encoding="utf-8") as f:
            loaded = json.load(f)
        if not isinstance(loaded, dict):
            raise SystemExit(f"{results_path}: expected a JSON object")
        results = loaded
    added = {}
    for line in lines:
        fields = line.split()
        if not fields:
            continue
        if len(fields) != 2:
            raise SystemExit(f"expected 'name value', got: {line.rstrip()}")
        name, value = fields
        number = float(value)
        if not math.isfinite(number):
            raise SystemExit(f"{name}: not a finite number: {value}")
        added[name] = number
    results.update(added)
    # Written next to the target and renamed, so an interrupted run never leaves half a file.
    directory = os.path.dirname(os.path.abspath(results_path))
    with tempfile.NamedTemporaryFile("w", dir=directory, delete=False, encoding="utf-8") as f:
        json.dump(results, f, indent=2, sort_keys=True)
        f.write("\n")
    os.replace(f.name, results_path)
    for name, number in added.items():
        print(f"{name} {number:g}")


def median_entries(gbench_path, benchmark):
    """(points, crafted, median CPU time in microseconds) of every run of one benchmark."""
    with open(gbench_path, encoding="utf-8") as f:
        report = json.load(f)
    pattern = re.compile(re.escape(benchmark) + r"/scene:\d+/points:(\d+)$")
    for entry in report.get("benchmarks", []):
        if entry.get("run_type") == "aggregate" and entry.get("aggregate_name") != "median":
            continue
        match = pattern.match(entry.get("run_name", entry["name"]))
        if not match:
            continue
        time_us = entry["cpu_time"] * TO_MICROSECONDS[entry.get("time_unit", "ns")]
        yield int(match.group(1)), bool(entry.get("crafted", 0)), time_us


def median_times_us(gbench_path, benchmark):
    """Median CPU time in microseconds per point count, slowest scene, for one benchmark."""
    times = {}
    for points, _, time_us in median_entries(gbench_path, benchmark):
        times[points] = max(times.get(points, 0.0), time_us)
    return times


def worst_case_ratios(gbench_path):
    """Costliest crafted scan over the cheaper normal scene, per point count."""
    crafted = {}
    normal = {}
    for points, is_crafted, time_us in median_entries(gbench_path, "BM_DetectorWorstCase"):
        if is_crafted:
            crafted[points] = max(crafted.get(points, 0.0), time_us)
        else:
            normal[points] = min(normal.get(points, math.inf), time_us)
    return {points: crafted[points] / normal[points] for points in crafted if points in normal}


def scaling_exponent(times):
    xs = [math.log(points) for points in times]
    ys = [math.log(times[points]) for points in times]
    mean_x = sum(xs) / len(xs)
    mean_y = sum(ys) / len(ys)
    spread = sum((x - mean_x) ** 2 for x in xs)
    return sum((x - mean_x) * (y - mean_y) for x, y in zip(xs, ys)) / spread


def detector(gbench_path):
    times = median_times_us(gbench_path, "BM_DetectorRun")
    if len(times) < 2:
        raise SystemExit(f"{gbench_path}: no BM_DetectorRun results")
    for points in sorted(times):
        print(f"detector_run_us_{points} {times[points]:.3f}")
    print(f"detector_scaling_exponent {scaling_exponent(times):.3f}")
    ratios = worst_case_ratios(gbench_path)
    if not ratios:
        raise SystemExit(f"{gbench_path}: no BM_DetectorWorstCase results")
    for points in sorted(ratios):
        print(f"detector_worst_case_ratio_{points} {ratios[points]:.2f}")


def main(argv):
    if len(argv) == 3 and argv[1] == "merge":
        merge(argv[2], sys.stdin)
    elif len(argv) == 3 and argv[1] == "detector":
        detector(argv[2])
    else:
        raise SystemExit(__doc__)


if __name__ == "__main__":
    main(sys.argv)
