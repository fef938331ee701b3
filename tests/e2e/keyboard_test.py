# SPDX-License-Identifier: MIT
"""End-to-end: the cases of tests/keyboard.json pressed with real X keys in the Linux program,
one fresh window a case, the focus, the selection, Label8 and the dialog read over AT-SPI. The
Windows program's and the page's end-to-end tests run the same cases."""

import sys
import time
import unittest

from session import TAB_ORDER, SessionTest, stop, wait_for
from expected import angles, keyboard_cases, xdotool_key  # noqa: E402  (tests/support, as session)

PROGRAM = None
FORM_CASES, DIALOG_CASES = keyboard_cases("linux")


class Keyboard(SessionTest):
    def start(self):
        """The program in a fresh window that has the keyboard: its controls by name, and its
        application on the bus."""
        s = self.session
        process = s.start(PROGRAM)
        self.app = s.application()
        form = s.form(self.app)
        self.controls = dict(zip(("Edit1", "Edit2", "Edit3"), form.edits), Button1=form.button)
        self.label8 = form.label8
        # What a window manager does for a new window: the keyboard's focus to it.
        s.xdotool("windowfocus", "--sync", str(s.window_id("Form1")))
        return process

    def focused(self, controls):
        return [name for name, node in controls.items()
                if node.getState().contains(self.role.STATE_FOCUSED)]

    def wait_focus(self, controls, name):
        try:
            wait_for(lambda: self.focused(controls) == [name], 10, f"the focus on {name}")
        except AssertionError:
            self.assertEqual(self.focused(controls), [name])

    def key(self, key):
        self.session.key(xdotool_key(key))

    def dialogs(self):
        return [w for w in self.app if w is not None and w.name == "trajectory"
                and w.getState().contains(self.role.STATE_SHOWING)]

    def fill(self, fields):
        """Puts the texts into the boxes, other than by the keyboard."""
        for name, text in zip(("Edit1", "Edit2", "Edit3"), fields):
            if text:
                self.controls[name].queryEditableText().setTextContents(text)

    def fields(self):
        return [self.controls[n].queryText().getText(0, -1) for n in ("Edit1", "Edit2", "Edit3")]

    def run_form_case(self, case):
        fields = case.get("fields", ["", "", ""])
        self.fill(fields)
        self.wait_focus(self.controls, "Edit1")
        for _ in range(TAB_ORDER.index(case["at"])):
            self.key("Tab")
        focus = case["at"]
        self.wait_focus(self.controls, focus)
        for step in case["keys"]:
            self.key(step["key"])
            focus = step.get("focus", focus)
            self.wait_focus(self.controls, focus)
            if step.get("selected"):
                text = self.controls[focus].queryText()
                self.assertEqual((text.getNSelections(), text.getSelection(0)),
                                 (1, (0, text.characterCount)), focus)
        expected = "label8" + angles(*case["appended"])
        if case["appended"]:
            wait_for(lambda: self.label8.name == expected, 10, "the press in Label8")
        else:
            # X delivers the keys in turn: once a Tab after them has moved the focus on in
            # Form1, they have been handled, and no modal dialog came up meanwhile.
            self.key("Tab")
            self.wait_focus(self.controls, TAB_ORDER[(TAB_ORDER.index(focus) + 1) % len(TAB_ORDER)])
        self.assertEqual(self.dialogs(), [])
        self.assertEqual(self.label8.name, expected)
        self.assertEqual(self.fields(), fields)

    def run_dialog_case(self, case, process):
        s = self.session
        self.fill(case["fields"])
        s.click(self.controls["Button1"])
        dialog = s.window(self.app, "trajectory")
        buttons = {b.name: b for b in s.descendants(dialog, self.role.ROLE_PUSH_BUTTON)}
        self.assertEqual(sorted(buttons), ["Cancel", "OK"])
        s.xdotool("windowfocus", "--sync", str(s.window_id("trajectory")))
        self.wait_focus(buttons, "OK")
        for step in case["keys"]:
            self.key(step["key"])
            if "focus" in step:
                self.wait_focus(buttons, step["focus"])
        if case["then"] == "open":
            time.sleep(0.5)  # longer than a button's mnemonic takes to click it
            self.assertEqual(len(self.dialogs()), 1)
            self.assertIsNone(process.poll())
        elif case["then"] == "closed":
            wait_for(lambda: not self.dialogs(), 10, "the dialog to close")
            self.assertIsNone(process.poll())
            self.assertEqual(self.label8.name, "label8")
            self.assertEqual(self.fields(), case["fields"])
        else:
            self.assertEqual(process.wait(10), 0)

    def test_form(self):
        for case in FORM_CASES:
            with self.subTest(case["case"], at=case["at"]):
                process = self.start()
                try:
                    self.run_form_case(case)
                finally:
                    stop(process)

    def test_dialog(self):
        for case in DIALOG_CASES:
            with self.subTest(case["case"]):
                process = self.start()
                try:
                    self.run_dialog_case(case, process)
                finally:
                    stop(process)


if __name__ == "__main__":
    PROGRAM = sys.argv.pop(1)
    unittest.main(verbosity=2)
