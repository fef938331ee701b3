# SPDX-License-Identifier: MIT
"""The layout's code is a step of the build graph that reads resources/Unit1.ui, and the window's
code is compiled from that step's output, so that one build after a change to the .ui compiles
the change in. Read from Ninja's own graph of the finished build:

    layout_rebuild_test.py BUILD_DIR UI_FILE GENERATED_HEADER OBJECT...

where the objects are those of the window layer; the one compiled from Unit1.cpp is checked.
"""

import os
import subprocess
import sys


def ninja(build, *args):
    return subprocess.run(["ninja", "-C", build, "-t", *args], check=True, capture_output=True,
                          text=True).stdout


def main(build, ui, header, *objects):
    (obj,) = [o for o in objects if os.path.basename(o).startswith("Unit1.cpp.")]
    rel = lambda path: os.path.relpath(path, build)
    failures = []
    # The generated header is remade whenever the .ui changes.
    edge = ninja(build, "query", rel(header))
    inputs = edge.split("outputs:")[0]
    if os.path.realpath(ui) not in {os.path.realpath(line.strip()) for line in inputs.splitlines()
                                    if line.startswith("    ") and "|" not in line}:
        failures.append(f"{rel(header)} is not made from {ui}:\n{edge}")
    # The window's code includes that header, and no other ui_Unit1.h.
    deps = [line.strip() for line in ninja(build, "deps", rel(obj)).splitlines()[1:]
            if line.strip().endswith("ui_Unit1.h")]
    if [os.path.realpath(d if os.path.isabs(d) else os.path.join(build, d)) for d in deps] != \
            [os.path.realpath(header)]:
        failures.append(f"{rel(obj)} includes {deps}, not {header}")
    for f in failures:
        print("FAIL:", f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
