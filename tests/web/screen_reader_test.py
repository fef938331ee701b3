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
from heard import HeardTestCase  # noqa: E402
from session import EDIT_NAMES, stop  # noqa: E402

PAGE = None
CHROMIUM = os.environ.get("TRAJECTORY_CHROMIUM", "/usr/bin/chromium")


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
        self.fill_in_to_the_button("entry")

        # Each press's angles, once, and not the label's whole text: twice the same result is
        # heard twice.
        self.press_heard_once()
        self.press_heard_once()

        # Back to V0, emptied: the press fails, and the dialog reads its message as an alert.
        self.key("shift+Tab", heard=f"^{re.escape(EDIT_NAMES[2])}")
        self.key("shift+Tab", heard=f"^{re.escape(EDIT_NAMES[1])}")
        self.key("shift+Tab", heard=f"^{re.escape(EDIT_NAMES[0])}")
        self.key("ctrl+a", "BackSpace", heard="deleted")
        heard = self.failing_press_from_v0()
        self.assertTrue(any('"" is an invalid float.' in t for t in heard), heard)
        self.assertTrue(any(t.startswith("alert") for t in heard), heard)
        self.assertTrue(any("Error image" in t for t in heard), heard)
        # The close box, which the keyboard never reaches, is not read.
        self.assertFalse(any("Close" in t for t in heard), heard)

        # Escape is Cancel: the page closes its window, and the browser ends.
        self.key("Escape")
        self.assertEqual(browser.wait(20), 0)


if __name__ == "__main__":
    PAGE = sys.argv.pop(1)
    unittest.main(verbosity=2)
