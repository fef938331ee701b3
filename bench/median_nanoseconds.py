#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Prints the median real time, in nanoseconds, of each benchmark in a Google Benchmark JSON
report (one written with --benchmark_repetitions and --benchmark_out_format=json), one a line.

    median_nanoseconds.py REPORT.json"""
import json
import sys

SCALE = {"ns": 1, "us": 1e3, "ms": 1e6, "s": 1e9}


def medians(report):
    with open(report) as f:
        benchmarks = json.load(f)["benchmarks"]
    return [b["real_time"] * SCALE[b["time_unit"]] for b in benchmarks
            if b.get("aggregate_name") == "median"]


if __name__ == "__main__":
    for median in medians(sys.argv[1]):
        print(median)
