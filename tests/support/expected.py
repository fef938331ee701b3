# SPDX-License-Identifier: MIT
"""What the end-to-end tests of the Linux and the Windows program expect alike, from the tables
in tests/ that the page's tests read too: the angles a press appends to Label8, and the cases of
tests/keyboard.json with the keys as xdotool names them."""

import json
import os

TESTS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")


def angles(*ranges):
    """What a press appends to Label8 for the given (first, last) ranges of whole degrees: each
    angle after one space."""
    return "".join(f" {a}" for first, last in ranges for a in range(first, last + 1))


def keyboard_cases(program):
    """tests/keyboard.json for program ("linux" or "windows"): (form cases, dialog cases). A
    form case comes once for each control it starts at, with that control as "at"; a dialog
    case has the program's own outcome as "then", and the boxes' texts as "fields"."""
    with open(os.path.join(TESTS, "keyboard.json"), encoding="utf-8") as f:
        table = json.load(f)
    form = [dict(case, at=at) for case in table["form"] for at in case.get("at", ["Edit1"])]
    dialog = [dict(case, then=case.get(program, case["then"]), fields=table["dialog_fields"])
              for case in table["dialog"]]
    return form, dialog


XDOTOOL_NAMES = {"Shift": "shift", "Control": "ctrl", "Alt": "alt", "Enter": "Return",
                 "Space": "space"}


def xdotool_key(key):
    """A key as the table names it ("Shift+Alt+O", "Enter", "o") as xdotool names it
    ("shift+alt+o", "Return", "o"): a letter is its key, the Shift held with it typing the
    capital."""
    return "+".join(XDOTOOL_NAMES.get(part, part.lower() if len(part) == 1 else part)
                    for part in key.split("+"))
