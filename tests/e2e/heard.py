# SPDX-License-Identifier: MIT
"""The screen reader tests' base: one X session with Debian's Orca listening for the whole class
(tests/support/screen_reader.py), and keys that wait until Orca has said what they should make
it say."""

import os
import re
import sys
import unittest

from session import EDIT_NAMES, Session, angles

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from screen_reader import ScreenReader  # noqa: E402


class HeardTestCase(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.session = Session()
        try:
            cls.reader = ScreenReader(cls.session.env, cls.session.runtime)
        except BaseException:
            cls.session.close()
            raise

    @classmethod
    def tearDownClass(cls):
        cls.reader.stop(send_key=lambda: cls.session.key("shift"))
        cls.session.close()

    def key(self, *keys, heard=None, timeout=20):
        """Presses keys; with heard, waits for Orca to say something matching it after them."""
        mark = self.reader.mark()
        self.session.key(*keys)
        if heard is not None:
            return self.reader.wait_said(heard, timeout, since=mark)
        return None

    def type(self, text):
        # Each character's echo heard before the next, so that no key overtakes Orca.
        for c in text:
            self.key(c, heard=f"^{re.escape(c)}\\s*$")

    def failing_press_from_v0(self):
        """From an emptied V0, Tab through the other boxes to the button and press it: what Orca
        said from the press until the error dialog's focused OK and a moment after."""
        self.key("Tab", heard=f"^{re.escape(EDIT_NAMES[1])}")
        self.key("Tab", heard=f"^{re.escape(EDIT_NAMES[2])}")
        self.key("Tab", heard="push button")
        pressed = self.reader.mark()
        self.key("space", heard=r"OK push button")
        self.reader.settle()
        return self.reader.said_since(pressed)

    def fill_in_to_the_button(self, role):
        """From V0: types 20, 30 and 5, each box after Tab heard by its name and role, then Tab
        to the button, heard with its caption and then its description."""
        self.type("20")
        self.key("Tab", heard=f"^{re.escape(EDIT_NAMES[1])} {role}")
        self.type("30")
        self.key("Tab", heard=f"^{re.escape(EDIT_NAMES[2])} {role}")
        self.type("5")
        focused = self.reader.mark()
        self.assertIn("Траксель", self.key("Tab", heard="push button"))
        self.reader.wait_said("^Lists the launch angles", since=focused)

    def press_heard_once(self):
        """Space on the button, with 20, 30 and 5 in the boxes: the press's angles heard once,
        and not the label's whole text."""
        pressed = self.reader.mark()
        self.key("space", heard=re.escape(angles((24, 36), (64, 66)).strip()))
        self.reader.settle()
        heard = self.reader.said_since(pressed)
        self.assertEqual(sum("24 25 26" in t for t in heard), 1, heard)
        self.assertFalse(any("label8" in t for t in heard), heard)
