#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Counts the test cases of ctest's JUnit reports in a folder: prints "passed failed skipped".

A test case whose status is "run" passed; one that was skipped ("notrun" with a <skipped>
element) is counted apart; a disabled one is not counted; any other failed."""
import glob
import sys
import xml.etree.ElementTree as ET


def counts(folder):
    passed = failed = skipped = 0
    for report in sorted(glob.glob(folder + "/*.xml")):
        for case in ET.parse(report).iter("testcase"):
            status = case.get("status")
            if status == "run":
                passed += 1
            elif status == "disabled":
                continue
            elif status == "notrun" and case.find("skipped") is not None:
                skipped += 1
            else:
                failed += 1
    return passed, failed, skipped


if __name__ == "__main__":
    print(*counts(sys.argv[1]))
