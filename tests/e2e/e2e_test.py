# SPDX-License-Identifier: MIT
"""End-to-end: the real built program under Xvfb, typed into and clicked with real X input,
read back through its accessibility tree."""

import sys
import unittest

from session import (CLIENT, EDIT_NAMES, TRAILER, SessionTest, angles, close_window, stop,
                     wait_for)

PROGRAM = None


class Calculator(SessionTest):
    def setUp(self):
        s = self.session
        self.process = s.start(PROGRAM)
        self.addCleanup(stop, self.process)
        self.app = s.application()
        form = s.form(self.app)
        self.form = form.window
        # A screen reader tells the boxes apart by their names.
        self.assertEqual(sorted(form.edit_names), sorted(EDIT_NAMES))
        self.edit1, self.edit2, self.edit3 = form.edits
        self.button, self.label8 = form.button, form.label8
        self.assertTrue(self.button.description.startswith("Lists the launch angles"))

    def fields(self):
        return [e.queryText().getText(0, -1) for e in (self.edit1, self.edit2, self.edit3)]

    def dialog(self):
        return self.session.window(self.app, "trajectory")

    def test_window_client_area_is_placed_and_sized(self):
        self.assertEqual(self.session.window_geometry("Form1"), CLIENT)

    def test_press_lists_the_angles(self):
        s = self.session
        for edit, text in ((self.edit1, "20"), (self.edit2, "30"), (self.edit3, "5")):
            s.type_into(edit, text)
        self.assertEqual(self.fields(), ["20", "30", "5"])
        s.click(self.button)
        expected = "label8" + angles((24, 36), (64, 66))
        wait_for(lambda: self.label8.name == expected, 10, "the result in label8")
        s.click(self.button)
        wait_for(lambda: self.label8.name == expected + expected[6:], 10, "the second press")

    def test_error_dialog_ok_then_cancel(self):
        s = self.session
        s.click(self.button)  # all three boxes empty
        dialog = self.dialog()
        (text,) = [l for l in s.descendants(dialog, self.role.ROLE_LABEL) if l.name]
        self.assertEqual(text.name, '"" is an invalid float.' + TRAILER)
        buttons = s.descendants(dialog, self.role.ROLE_PUSH_BUTTON)
        self.assertEqual([b.name for b in buttons], ["OK", "Cancel"])
        self.assertLess(s.extents(buttons[0])[0], s.extents(buttons[1])[0])

        s.click(buttons[0])  # OK: back to an unchanged window
        wait_for(lambda: not self.dialog_showing(), 10, "the dialog to close")
        self.assertIsNone(self.process.poll())
        self.assertEqual(self.label8.name, "label8")
        self.assertEqual(self.fields(), ["", "", ""])

        s.type_into(self.edit1, "%s%1")
        s.click(self.button)
        dialog = self.dialog()
        (text,) = [l for l in s.descendants(dialog, self.role.ROLE_LABEL) if l.name]
        self.assertEqual(text.name, '"%s%1" is an invalid float.' + TRAILER)
        cancel = [b for b in s.descendants(dialog, self.role.ROLE_PUSH_BUTTON)
                  if b.name == "Cancel"][0]
        s.click(cancel)
        self.assertEqual(self.process.wait(10), 0)

    def test_closing_the_window_ends_the_program(self):
        s = self.session
        s.type_into(self.edit1, "20")
        close_window(s.display, s.window_id("Form1"))
        self.assertEqual(self.process.wait(10), 0)

    def dialog_showing(self):
        return any(w is not None and w.name == "trajectory"
                   and w.getState().contains(self.role.STATE_SHOWING) for w in self.app)


if __name__ == "__main__":
    PROGRAM = sys.argv.pop(1)
    unittest.main(verbosity=2)
