# SPDX-License-Identifier: MIT
"""End-to-end: the rows of tests/typed_texts.json typed with real X input into the Linux program,
one fresh window a row. The Windows program's end-to-end test runs the same rows, so both
programs give the same answer for the same typed text.

    typed_texts_test.py PROGRAM TYPED_TEXTS.json"""

import json
import sys
import unittest

from session import TRAILER, SessionTest, angles, stop, wait_for

PROGRAM = ROWS = None


class TypedTexts(SessionTest):
    @staticmethod
    def typed(edit, text):
        """The box's text once it holds the typed text, or as it stands after 10 s: X input
        reaches the program when it gets to it, late on a loaded machine."""
        def current():
            return edit.queryText().getText(0, -1)
        try:
            wait_for(lambda: current() == text, 10, f"{text!r} in the box")
        except AssertionError:
            pass
        return current()

    def run_row(self, row):
        s = self.session
        process = s.start(PROGRAM)
        try:
            app = s.application()
            form = s.form(app)
            button, label8 = form.button, form.label8
            for edit, text in zip(form.edits, row["fields"]):
                s.click(edit)
                s.key("ctrl+a", "BackSpace")
                if text:
                    s.type(text, delay=10)
                self.assertEqual(self.typed(edit, text), text)
            s.click(button)
            expected = "label8" + angles(*row["angles"])
            if row["dialog"] is None:
                wait_for(lambda: label8.name == expected, 10, "the result in label8")
            else:
                dialog = s.window(app, "trajectory")
                (text,) = [l for l in s.descendants(dialog, self.role.ROLE_LABEL) if l.name]
                self.assertEqual(text.name, row["dialog"] + TRAILER)
                self.assertEqual(label8.name, expected)
                cancel = next(b for b in s.descendants(dialog, self.role.ROLE_PUSH_BUTTON)
                              if b.name == "Cancel")
                s.click(cancel)
                self.assertEqual(process.wait(10), 0)
        finally:
            stop(process)

    def test_rows(self):
        for row in ROWS:
            with self.subTest(fields=row["fields"]):
                self.run_row(row)


if __name__ == "__main__":
    PROGRAM = sys.argv.pop(1)
    with open(sys.argv.pop(1), encoding="utf-8") as f:
        ROWS = json.load(f)["rows"]
    unittest.main(verbosity=2)
