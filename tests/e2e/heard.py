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

# A button's role as Orca says it: "push button" in Orca 43, "button" in Orca 48.
BUTTON = r"\b(?:push )?button\b"

CYRILLIC = re.compile("[\u0400-\u04ff]")
DESCRIPTION = "Lists the launch angles"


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
            try:
                return self.reader.wait_said(heard, timeout, since=mark)
            except AssertionError as e:  # what was said instead
                raise AssertionError(f"{e}; heard {self.reader.said_since(mark)}") from None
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
        self.key("Tab", heard=BUTTON)
        pressed = self.reader.mark()
        self.key("space", heard=f"OK {BUTTON}")
        self.reader.settle()
        return self.reader.said_since(pressed)

    def fill_in_to_the_button(self, role):
        """From V0: types 20, 30 and 5, each box after Tab heard by its name and role, then Tab
        to the button, heard with its caption and then its description, each (where Orca
        switches voices by language) in a voice of its language."""
        self.type("20")
        self.key("Tab", heard=f"^{re.escape(EDIT_NAMES[1])} {role}")
        self.type("30")
        self.key("Tab", heard=f"^{re.escape(EDIT_NAMES[2])} {role}")
        self.type("5")
        focused = self.reader.mark()
        self.assertIn("Траксель", self.key("Tab", heard=BUTTON))
        self.reader.wait_said(f"^{DESCRIPTION}", since=focused)
        self.each_text_in_a_voice_of_its_language()

    def each_text_in_a_voice_of_its_language(self):
        """The button's Russian caption reached a Russian voice and its English description an
        English one: a subtest, skipped where Orca sent every text to one voice."""
        with self.subTest("each text in a voice of its language"):
            voiced = self.reader.wait_voiced(f"^{DESCRIPTION}")
            languages = sorted({language for language, _ in voiced})
            if len(languages) == 1:
                self.skipTest(
                    f"Orca {self.reader.version} sent every text to its voice for "
                    f"{languages[0]}, whatever language the text is marked with: it picks a "
                    "voice by the kind of text alone (default, upper case, link, system), none "
                    "by language")
            caption = [language for language, text in voiced if "Траксель" in text]
            description = [language for language, text in voiced if text.startswith(DESCRIPTION)]
            self.assertTrue(caption and all(lang.startswith("ru") for lang in caption), voiced)
            self.assertTrue(description and all(lang.startswith("en") for lang in description),
                            voiced)

    def press_heard_once(self):
        """Space on the button, with 20, 30 and 5 in the boxes: the press's angles heard once,
        and not the label's whole text."""
        pressed = self.reader.mark()
        self.key("space", heard=re.escape(angles((24, 36), (64, 66)).strip()))
        self.reader.settle()
        heard = self.reader.said_since(pressed)
        self.assertEqual(sum("24 25 26" in t for t in heard), 1, heard)
        self.assertFalse(any("label8" in t for t in heard), heard)
