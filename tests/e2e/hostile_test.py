# SPDX-License-Identifier: MIT
"""End-to-end, hostile input: the real program under Xvfb with real X input, read through
AT-SPI. A ten-megabyte box stays responsive, no text in a field garbles or cuts the error
dialog, the dialog is modal for assistive technology too, and a start without a display ends
with status 1."""

import os
import subprocess
import sys
import tempfile
import time
import unittest

from session import CLOSING_LINES, Session, SessionTest, stop, wait_for
from xdisplay import Clipboard, grab

PROGRAM = None
FIXED = CLOSING_LINES


class Desktop:
    """The program started in a session, with its window's controls found over AT-SPI."""

    def __init__(self, session):
        self.s = session
        self.process = session.start(PROGRAM)
        self.app = session.application()
        form = session.form(self.app)
        self.form, self.edits = form.window, form.edits
        if None in self.edits:
            raise AssertionError(f"edit boxes named {form.edit_names}")
        self.button, self.label8 = form.button, form.label8

    def dialogs(self):
        return [w for w in self.app if w is not None and w.name == "trajectory"
                and w.getState().contains(self.s.atspi.STATE_SHOWING)]

    def dialog(self):
        """The error dialog and its text label, once it is drawn."""
        dialog = self.s.window(self.app, "trajectory")
        (text,) = [l for l in self.s.descendants(dialog, self.s.atspi.ROLE_LABEL) if l.name]
        time.sleep(0.3)  # let it paint
        return dialog, text

    def answer_ok(self, dialog):
        (ok,) = [b for b in self.s.descendants(dialog, self.s.atspi.ROLE_PUSH_BUTTON)
                 if b.name == "OK"]
        self.s.click(ok)
        wait_for(lambda: not self.dialogs(), 10, "the dialog to close")

    def set_text(self, edit, text):
        edit.queryEditableText().setTextContents(text)

    def length(self, edit):
        return edit.queryText().characterCount


class HostileInput(SessionTest):
    def setUp(self):
        self.d = Desktop(self.session)
        self.addCleanup(stop, self.d.process)

    def test_ten_megabytes_in_a_box_answer_keystrokes(self):
        d, s = self.d, self.session
        big = 10_000_000
        d.set_text(d.edits[0], "7" * big)
        wait_for(lambda: d.length(d.edits[0]) == big, 30, "the ten megabytes in Edit1")
        s.click(d.edits[0])
        time.sleep(1)  # the box has the focus and its cursor blinks
        started = time.monotonic()
        s.type("12345678901234567890", delay=20)
        # A smoke check with a bound a loaded machine keeps (twenty keystrokes take about a
        # tenth of a second here, and took twelve seconds in a box that laid out its whole
        # text); the benchmark has the ratio.
        wait_for(lambda: d.length(d.edits[0]) == big + 20, 30, "twenty keystrokes answered")
        self.assertLess(time.monotonic() - started, 6)
        # The bus still answers, and the box still edits: select all and replace.
        s.key("ctrl+a", "BackSpace")
        s.type("20", delay=20)
        wait_for(lambda: d.edits[0].queryText().getText(0, -1) == "20", 20, "the box replaced")

    def test_right_to_left_override_does_not_reorder_the_dialog(self):
        # Drawn, the dialog for "\u202Eabc" must look exactly like the one for "cba": the
        # override reverses the user's text and nothing else.
        d, s = self.d, self.session
        pictures = []
        for typed in ("\u202eabc", "cba"):
            d.set_text(d.edits[0], typed)
            s.click(d.button)
            dialog, text = d.dialog()
            self.assertEqual(text.name, f'"{typed}" is an invalid float.\n\n' + "\n".join(FIXED))
            pictures.append((s.extents(text)[2:], grab(s.display, *s.extents(text))))
            d.answer_ok(dialog)
        self.assertEqual(pictures[0][0], pictures[1][0])
        self.assertTrue(pictures[0][1] == pictures[1][1], "the dialog's line is drawn reordered")

    def test_zero_byte_reaches_the_screen_reader_whole(self):
        d, s = self.d, self.session
        clipboard = Clipboard(s.display, "2\x000")
        self.addCleanup(clipboard.close)
        s.click(d.edits[0])
        s.key("ctrl+v")
        wait_for(lambda: d.length(d.edits[0]) == 3, 10, "the pasted text")
        self.assertEqual(d.edits[0].queryText().getText(0, -1), "2\u24000")
        s.click(d.button)
        _, text = d.dialog()
        self.assertEqual(text.name,
                         '"2\u24000" is an invalid float.\n\n' + "\n".join(FIXED))
        self.assertTrue(text.name.endswith(FIXED[-1]))

    def test_every_piece_a_screen_reader_asks_for_is_answered(self):
        # Orca's "say all" asks for the sentence at the caret; at the end of a box Qt's own
        # lookup of a sentence or a word never returned, and the program stopped for good.
        d, s, atspi = self.d, self.session, self.session.atspi
        s.type_into(d.edits[0], "20")
        wait_for(lambda: d.edits[0].queryText().getText(0, -1) == "20", 10, "20 in Edit1")
        edit = d.edits[0].queryText()
        self.assertEqual(edit.getTextAtOffset(2, atspi.TEXT_BOUNDARY_SENTENCE_START), ("", 2, 2))
        self.assertEqual(edit.getTextAtOffset(-1, atspi.TEXT_BOUNDARY_LINE_START), ("20", 0, 2))
        s.click(d.button)  # S and H are empty: the dialog opens
        _, message = d.dialog()
        boundaries = [getattr(atspi, f"TEXT_BOUNDARY_{kind}") for kind in (
            "CHAR", "WORD_START", "WORD_END", "SENTENCE_START", "SENTENCE_END", "LINE_START",
            "LINE_END")]
        for node in (d.edits[0], d.label8, message):
            text = node.queryText()
            whole, size = text.getText(0, -1), text.characterCount
            for offset in (0, size // 2, size, -1, size + 1):
                for boundary in boundaries:
                    for ask in (text.getTextBeforeOffset, text.getTextAtOffset,
                                text.getTextAfterOffset):
                        with self.subTest(node=node.name[:20], offset=offset,
                                          boundary=boundary, ask=ask.__name__):
                            piece, start, end = ask(offset, boundary)  # raises unanswered
                            if offset > size:
                                self.assertEqual((piece, start, end), ("", -1, -1))
                            else:
                                self.assertEqual(piece, whole[start:end])

    def test_every_piece_by_granularity_is_answered(self):
        # The newer question for the same pieces, where the bridge has it: Qt 6.4's has not (its
        # library names no GetStringAtOffset).
        d, s, atspi = self.d, self.session, self.session.atspi
        toolkit = d.app.get_toolkit_version()
        if tuple(int(n) for n in toolkit.split(".")[:2]) < (6, 5):
            self.skipTest(f"Qt {toolkit}'s AT-SPI bridge has no GetStringAtOffset")
        s.type_into(d.edits[0], "20")
        wait_for(lambda: d.edits[0].queryText().getText(0, -1) == "20", 10, "20 in Edit1")
        edit = d.edits[0].queryText()
        for granularity, at_end in ((atspi.TEXT_GRANULARITY_CHAR, ("", 2, 2)),
                                    (atspi.TEXT_GRANULARITY_WORD, ("", 2, 2)),
                                    (atspi.TEXT_GRANULARITY_SENTENCE, ("", 2, 2)),
                                    (atspi.TEXT_GRANULARITY_LINE, ("20", 0, 2)),
                                    (atspi.TEXT_GRANULARITY_PARAGRAPH, ("20", 0, 2))):
            with self.subTest(granularity=granularity):
                self.assertEqual(tuple(edit.getStringAtOffset(2, granularity)), at_end)
                self.assertEqual(tuple(edit.getStringAtOffset(0, granularity))[1], 0)

    def test_no_press_runs_while_the_dialog_is_open(self):
        d, s = self.d, self.session
        s.click(d.button)  # the boxes are empty: the dialog opens
        dialog, _ = d.dialog()
        # A screen reader fills the boxes with a good throw and presses the button.
        for edit, text in zip(d.edits, ("20", "30", "5")):
            d.set_text(edit, text)
        d.button.queryAction().doAction(0)
        time.sleep(1)
        self.assertEqual(len(d.dialogs()), 1)
        self.assertEqual(d.label8.name, "label8")
        self.assertEqual([d.length(e) for e in d.edits], [0, 0, 0])
        d.answer_ok(dialog)
        time.sleep(0.5)  # nothing queued runs after it either
        self.assertEqual(d.dialogs(), [])
        self.assertEqual(d.label8.name, "label8")
        self.assertIsNone(d.process.poll())


class SmallScreen(unittest.TestCase):
    """At 320 x 240 the fixed lines are drawn whole: the dialog is as wide as on a large screen.
    Only X is used here: AT-SPI stays bound to the first session of this process, which is
    HostileInput's (unittest runs the classes in the order of their names). The window lies
    partly off so small a screen, so the press is made from the keyboard."""

    def dialog_width(self, width, height):
        session = Session(width, height)
        try:
            process = session.start(PROGRAM)
            try:
                form = str(session.window_id("Form1"))
                session.xdotool("windowfocus", "--sync", form)
                time.sleep(0.5)
                session.key("Tab", "Tab", "Tab", "space", delay=50)
                dialog = wait_for(lambda: session.window_id("trajectory"), 20, "the dialog")
                time.sleep(0.3)
                return int(session.shell_values("getwindowgeometry", "--shell",
                                                str(dialog))["WIDTH"])
            finally:
                stop(process)
        finally:
            session.close()

    def test_fixed_lines_are_whole_on_a_small_screen(self):
        self.assertEqual(self.dialog_width(320, 240), self.dialog_width(1024, 768))


class NoDisplay(unittest.TestCase):
    def test_start_without_a_display_exits_1(self):
        env = {k: v for k, v in os.environ.items()
               if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
        for display in (None, ":4711"):
            with self.subTest(display=display), tempfile.TemporaryDirectory() as folder:
                run_env = dict(env, XDG_RUNTIME_DIR=folder)
                if display:
                    run_env["DISPLAY"] = display
                result = subprocess.run([PROGRAM], env=run_env, cwd=folder, capture_output=True,
                                        text=True, timeout=30)
                self.assertEqual(result.returncode, 1, result.stderr)
                self.assertIn("could not connect to display", result.stderr)
                self.assertEqual([f for f in os.listdir(folder) if f.startswith("core")], [])


if __name__ == "__main__":
    PROGRAM = sys.argv.pop(1)
    unittest.main(verbosity=2)
