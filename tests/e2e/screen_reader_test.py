# SPDX-License-Identifier: MIT
"""End-to-end: what a blind user hears of the real program through Debian's screen reader Orca,
driven by the keyboard alone, its speech written to a file (tests/support/screen_reader.py)."""

import re
import sys
import unittest

from heard import CYRILLIC, HeardTestCase
from session import CLOSING_LINES, EDIT_NAMES, stop

PROGRAM = None


class HeardByABlindUser(HeardTestCase):
    def test_the_form_the_press_and_the_dialog(self):
        s, reader = self.session, self.reader
        mark = reader.mark()
        process = s.start(PROGRAM)
        self.addCleanup(stop, process)
        form = s.form(s.application())
        # Each label's text carries its language for the screen reader: Cyrillic as Russian.
        labels = s.descendants(form.window, s.atspi.ROLE_LABEL)
        self.assertEqual(len(labels), 9)
        for label in labels:
            attributes = str(label.queryText().getAttributes(0)[0])
            expected = "ru" if CYRILLIC.search(label.name) else "en"
            self.assertIn(f"language:{expected}", attributes.replace(" ", ""), label.name)

        # The window by its title as a window, then the focused box by its name.
        reader.wait_said(f"^{re.escape(EDIT_NAMES[0])} text", 30, since=mark)
        self.assertIn("Form1 frame", [t.strip(" .") for t in reader.said_since(mark)])

        self.fill_in_to_the_button("text")

        # The press's angles, once, and not the label's whole text; a second press appends the
        # same angles again: heard once more, on their own.
        self.press_heard_once()
        self.press_heard_once()

        # Back to V0, emptied: the press fails, and the dialog's message is read once, as an
        # alert, then its focused button.
        self.key("shift+Tab", "shift+Tab", "shift+Tab", heard=f"^{re.escape(EDIT_NAMES[0])}")
        self.key("ctrl+a", "BackSpace")
        reader.settle(0.5)
        heard = self.failing_press_from_v0()
        message = '"" is an invalid float.'
        self.assertEqual(sum(message in t for t in heard), 1, heard)
        self.assertTrue(any("alert" in t for t in heard), heard)
        self.assertTrue(any(CLOSING_LINES[-1].rstrip(".") in t for t in heard), heard)
        # A braille display shows the message with the alert.
        braille = reader.debug_lines(r"BRAILLE LINE:")
        self.assertTrue(any(message in line for line in braille), braille[-3:])

        # Escape is Cancel: the program ends.
        self.key("Escape")
        self.assertEqual(process.wait(20), 0)


if __name__ == "__main__":
    PROGRAM = sys.argv.pop(1)
    unittest.main(verbosity=2)
