# SPDX-License-Identifier: MIT
"""End-to-end: what a blind user hears of the web page in Debian's Chromium through Debian's
screen reader Orca, driven by the keyboard alone, its speech written to a file
(tests/support/screen_reader.py). The page is opened as an application window, which the page
may close: Escape in the error dialog ends the browser."""

import os
import re
import subprocess
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "e2e"))
sys.path.insert(0, os.path.join(HERE, "..", "support"))
from heard import BUTTON, CYRILLIC, HeardTestCase  # noqa: E402
from session import EDIT_NAMES, stop  # noqa: E402

PAGE = None
CHROMIUM = os.environ.get("TRAJECTORY_CHROMIUM", "/usr/bin/chromium")


def marked_languages(nodes):
    """{text: language} of the nodes' texts, the language as their first character's text
    attribute gives it to a screen reader ("language:ru")."""
    found = {}
    for node in nodes:
        text = node.queryText()
        if text.characterCount:
            attributes = dict(a.split(":", 1) for a in
                              str(text.getAttributes(0)[0]).replace(" ", "").split(";") if a)
            found[text.getText(0, -1)] = attributes.get("language")
    return found


class HeardByABlindUser(HeardTestCase):
    def test_the_form_the_press_and_the_dialog(self):
        s, reader = self.session, self.reader
        profile = os.path.join(s.runtime, "chromium")
        mark = reader.mark()
        with open(os.path.join(s.runtime, "chromium.log"), "ab") as log:
            browser = subprocess.Popen(
                [CHROMIUM, "--force-renderer-accessibility", "--user-data-dir=" + profile,
                 "--no-first-run", "--no-default-browser-check", "--disable-gpu",
                 "--disable-background-networking", "--password-store=basic",
                 "--ozone-platform=x11", *(["--no-sandbox"] if os.getuid() == 0 else []),
                 "--app=file://" + os.path.abspath(PAGE)],
                env=s.env, stdout=log, stderr=log)
        self.addCleanup(stop, browser)

        # The focused box by its name, as on the desktop.
        reader.wait_said(f"^{re.escape(EDIT_NAMES[0])} entry", 60, since=mark)
        # Each text of the page carries its language as the browser hands it to the screen
        # reader: Cyrillic as Russian, the rest as English.
        page = s.descendants(s.application("Chromium"), s.atspi.ROLE_DOCUMENT_WEB)[0]
        texts = marked_languages(s.descendants(page, s.atspi.ROLE_STATIC))
        self.assertIn("Form1", texts)
        for text, language in texts.items():
            self.assertEqual(language, "ru" if CYRILLIC.search(text) else "en", text)

        self.fill_in_to_the_button("entry")

        # Each press's angles, once, and not the label's whole text: twice the same result is
        # heard twice.
        self.press_heard_once()
        self.press_heard_once()
        self.picture_and_table_heard()

        # From the table to the form's first box, and on to the button.
        self.key("F6", heard=f"^{re.escape(EDIT_NAMES[0])}")
        self.key("Tab", heard=f"^{re.escape(EDIT_NAMES[1])}")
        self.key("Tab", heard=f"^{re.escape(EDIT_NAMES[2])}")
        self.key("Tab", heard=BUTTON)

        # Back to V0, emptied: the press fails, and the dialog reads its message as an alert.
        self.key("shift+Tab", heard=f"^{re.escape(EDIT_NAMES[2])}")
        self.key("shift+Tab", heard=f"^{re.escape(EDIT_NAMES[1])}")
        self.key("shift+Tab", heard=f"^{re.escape(EDIT_NAMES[0])}")
        # The deletion heard: "Selection deleted." from Orca 43, the deleted text from Orca 48.
        self.key("ctrl+a", "BackSpace", heard=r"^(?:Selection deleted|20)\.?\s*$")
        opened = reader.debug_mark()
        heard = self.failing_press_from_v0()
        message = '"" is an invalid float.'
        self.assertTrue(any(message in t for t in heard), heard)
        self.assertTrue(any(t.startswith("alert") for t in heard), heard)
        # Its icon is named: "Error image" where Orca reads the dialog's content (Orca 43 does,
        # Orca 48 reads its name and message), never an image without a name.
        (dialog,) = [a for a in s.descendants(page, s.atspi.ROLE_ALERT) if a.name == "trajectory"]
        self.assertEqual([i.name for i in s.descendants(dialog, s.atspi.ROLE_IMAGE)], ["Error"])
        self.assertFalse(any(re.search(r"(?<!Error )\bimage\b", t) for t in heard), heard)
        # The close box, which the keyboard never reaches, is not read.
        self.assertFalse(any("Close" in t for t in heard), heard)
        with self.subTest("the dialog read once"):
            # Each reading beyond the one with the focused button is Orca presenting the
            # alert as the browser added it: the browser's and Orca's doing, not the page's.
            times = sum(message in t for t in heard)
            added = reader.debug_lines(r"WEB: Presenting event\.any_data", since=opened)
            if 1 < times <= len(added) + 1:
                self.skipTest(
                    f"the message was read {times} times: Chromium reported the alert dialog's "
                    f"node as added {len(added)} time(s) as it opened, and Orca "
                    f"{reader.version} reads an added alert in full each time, besides with "
                    "the OK button that takes the focus")
            self.assertEqual(times, 1, heard)

        # Escape is Cancel: the page closes its window, and the browser ends.
        self.key("Escape")
        self.assertEqual(browser.wait(20), 0)

    def step_heard_once(self, key, figures):
        """A key that steps the chosen angle: its figures said once (in the picture as its value,
        in the table through the live status)."""
        stepped = self.reader.mark()
        self.key(key, heard=f"^{re.escape(figures)}")
        self.reader.settle()
        heard = self.reader.said_since(stepped)
        self.assertEqual(sum(t.startswith(figures) for t in heard), 1, heard)

    def picture_and_table_heard(self):
        """After the press of 20, 30 and 5: F6 to the picture, its angles stepped with the arrow
        keys, then F6 to the table, stepped with Down, and read a cell at a time with
        Orca's table navigation, each cell with its header."""
        reader = self.reader
        # The picture is a slider, its value the chosen angle's figures (none yet), which Orca
        # operates in focus mode, switched to as the focus reaches it: the arrow keys are the
        # page's at once, without Orca+A.
        entered = reader.mark()
        self.key("F6", heard=r"\bslider\b.*No angle chosen")
        reader.wait_said("^Focus mode", since=entered)
        reader.settle()
        for key, figures in (("Right", "23°, below the ground at S: height at S −0.2955 m"),
                             ("Right", "24°, passes: height at S 0.1278 m"),
                             ("End", "67°, below the ground at S"),
                             ("Left", "66°, passes: height at S 0.7394 m"),
                             ("Home", "23°, below the ground at S"),
                             ("Up", "24°, passes: height at S 0.1278 m")):
            with self.subTest("a step in the picture", key=key):
                self.step_heard_once(key, figures)

        # The table by its size, a row of headers and one a path (Orca 43 says its caption first;
        # Orca 48 leaves out the name of a table with a visible caption, whose text it reads in
        # browse mode); in it Orca passes Up and Down to the page.
        self.key("F6", heard="table with 21 rows 10 columns")
        reader.settle()
        with self.subTest("a step in the table"):
            self.step_heard_once("Down", "25°, passes: height at S 0.5479 m")

        # Orca's own table navigation, in browse mode: down into the table to its first header
        # cell, to the first row's angle, then a cell at a time. Orca says a header with a cell
        # where the step changed it (a column's across, a row's down); Orca 43 none for the
        # step that leaves a header cell.
        self.key("Insert+a", heard="^Browse mode")
        lines = [self.key("Down", heard=".", timeout=10)]
        while not lines[-1].startswith("Angle, °"):
            self.assertLess(len(lines), 6, f"no header cell in the lines {lines}")
            lines.append(self.key("Down", heard=".", timeout=10))
        # Orca's caret may rest on any header cell of that line: to the table's first cell.
        self.key("alt+shift+Home", heard="Angle, °")
        self.key("alt+shift+Down", heard=r"^23\b")
        self.key("alt+shift+Right", heard="below the ground at S")
        reader.settle()
        # The header before the cell: its own words in Orca 43, with the cell and its role
        # ("At S column header passes") in Orca 48.
        for key, header, cell in (("alt+shift+Right", "Height at S, m", "−0.2955"),
                                  ("alt+shift+Down", "24", "0.1278"),
                                  ("alt+shift+Left", "At S", "passes")):
            with self.subTest("a cell with its header", key=key):
                mark = reader.mark()
                self.key(key, heard=f"{re.escape(cell)}\\b")
                reader.settle()
                heard = " ".join(reader.said_since(mark))
                self.assertRegex(heard, f"{re.escape(header)}\\b.*{re.escape(cell)}\\b")


if __name__ == "__main__":
    PAGE = sys.argv.pop(1)
    unittest.main(verbosity=2)
