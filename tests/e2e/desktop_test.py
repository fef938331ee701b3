# SPDX-License-Identifier: MIT
"""End-to-end: what the desktop sees of the real program beyond its calculation. Command-line
options of the toolkit change nothing, the window has its icon at every size, the error dialog
is titled after the program file and is an alert, the diagnostic log gets each error before
the dialog opens, and, under a real window manager, the close boxes of the dialog and of the
window end the program with status 0."""

import os
import re
import shutil
import subprocess
import sys
import time
import unittest

from session import CLIENT, TRAILER, Session, stop, wait_for
from xdisplay import grab, window_icons, window_property, window_text

PROGRAM = None


SESSION = None  # one for the whole run: the accessibility bus is bound at its first use


def setUpModule():
    global SESSION
    SESSION = Session()


def tearDownModule():
    SESSION.close()


class Desktop(unittest.TestCase):
    """The program on a bare X display."""

    @classmethod
    def setUpClass(cls):
        cls.session = SESSION
        cls.role = SESSION.atspi

    def start(self, program=None, args=(), env=None):
        process = self.session.start(program or PROGRAM, args, env)
        self.addCleanup(stop, process)
        return process

    def form(self, process):
        """The program's application on the accessibility bus, found by its process, and its
        window."""
        s = self.session
        app = wait_for(lambda: process.poll() is not None or next(
            (a for a in s.atspi.Registry.getDesktop(0)
             if a is not None and a.get_process_id() == process.pid), None),
            20, "the program on the accessibility bus")
        if process.poll() is not None:
            raise AssertionError(f"the program ended with status {process.returncode}")
        return app, s.window(app, "Form1")

    def x_titles(self, process):
        """(WM_NAME, _NET_WM_NAME) of every shown X window of the process."""
        s = self.session
        found = s.xdotool("search", "--onlyvisible", "--pid", str(process.pid),
                          check=False).split()
        return [tuple(window_text(s.display, int(wid), name)
                      for name in ("WM_NAME", "_NET_WM_NAME")) for wid in found]

    def press_with_empty_fields(self, app, title="trajectory"):
        s = self.session
        button = s.form(app).button
        # Away first: a synchronous move to where the pointer already is would wait for ever.
        s.move_pointer(0, 0)
        s.click(button)
        return s.window(app, title)

    def appearance(self, process):
        """The window's geometry, its title and class, where the text typed into the second box
        starts, and the pixels of the window outside the edit boxes, whose cursors blink."""
        s = self.session
        app, form = self.form(process)
        edits = sorted(s.descendants(form, self.role.ROLE_TEXT), key=lambda e: s.extents(e)[1])
        s.type_into(edits[1], "20")
        wait_for(lambda: edits[1].queryText().getText(0, -1) == "20", 10, "the typed text")
        s.click(edits[0])  # the blinking cursor goes back to the first box
        first_char = edits[1].queryText().getCharacterExtents(0, self.role.DESKTOP_COORDS)[0]
        x, y, w, h = s.window_geometry("Form1")
        names = [window_text(s.display, s.window_id("Form1"), name)
                 for name in ("WM_CLASS", "WM_NAME", "_NET_WM_NAME")]
        top_of_edits = min(s.extents(e)[1] for e in edits)
        bottom_of_edits = max(s.extents(e)[1] + s.extents(e)[3] for e in edits)
        s.move_pointer(0, 0)  # no hover left on anything

        def settled():  # the same pixels twice in a row: nothing is still being repainted
            shots = [(grab(s.display, x, y, w, top_of_edits - y),
                      grab(s.display, x, bottom_of_edits, w, y + h - bottom_of_edits))
                     for _ in range(2) if time.sleep(0.2) is None]
            return shots[0] if shots[0] == shots[1] else None
        pixels = wait_for(settled, 10, "the window to settle")
        return (x, y, w, h), (form.name, names), first_char - x, pixels

    def test_toolkit_options_change_nothing(self):
        s = self.session
        sheet = os.path.join(s.runtime, "sheet.qss")
        with open(sheet, "w") as f:
            f.write("* { background: red; color: yellow; font-size: 30px; }\n")
        process = self.start()
        plain = self.appearance(process)
        stop(process)
        # Each on its own, so that each is seen to be ignored, then all of them at once.
        options = [["-reverse"], ["-qwindowtitle", "Renamed"], ["-style", "windows"],
                   ["-stylesheet", sheet], ["-platform", "offscreen"], ["-display", ":999"],
                   ["-geometry", "300x300+0+0"], ["-title", "Renamed"], ["-name", "other"]]
        for args in options + [sum(options, [])]:
            with self.subTest(args=args):
                process = self.start(args=args)
                seen = self.appearance(process)
                self.assertEqual(seen[:3], plain[:3])
                self.assertTrue(seen[3] == plain[3], "the window looks different")
                stop(process)

    def test_window_icon_has_six_sizes(self):
        s = self.session
        self.form(self.start())

        def sizes():
            return sorted(window_icons(s.display, s.window_id("Form1")))
        wait_for(lambda: len(sizes()) > 0, 10, "the window's icon")
        self.assertEqual(sizes(), [(n, n) for n in (16, 32, 48, 64, 128, 256)])

    def test_dialog_is_titled_after_the_started_file(self):
        s = self.session
        for name, title in (("traj.bin", "traj"), ("trajectory", "trajectory"),
                            ("calc.v2.run", "calc.v2")):
            folder = os.path.join(s.runtime, name + ".d")
            os.makedirs(folder, exist_ok=True)
            copy = os.path.join(folder, name)
            shutil.copy2(PROGRAM, copy)
            process = self.start(copy)
            app, _ = self.form(process)
            dialog = self.press_with_empty_fields(app, title)
            self.assertEqual(dialog.name, title)
            # What the desktop shows: the dialog's title, and the window's caption unchanged.
            self.assertIn((title, title), self.x_titles(process))
            self.assertIn(("Form1", "Form1"), self.x_titles(process))
            stop(process)

    def test_dialog_is_an_alert_with_its_text(self):
        app, _ = self.form(self.start())
        dialog = self.press_with_empty_fields(app)
        self.assertEqual(dialog.getRole(), self.role.ROLE_ALERT)
        self.assertTrue(dialog.getState().contains(self.role.STATE_MODAL))
        # Labelled by its message, which is read once as its label, never again as a description.
        self.assertEqual(dialog.description, "")
        (relation,) = [r for r in dialog.getRelationSet()
                       if r.getRelationType() == self.role.RELATION_LABELLED_BY]
        self.assertEqual(relation.getTarget(0).name, '"" is an invalid float.' + TRAILER)
        images = [c for c in dialog if c is not None and c.getRole() == self.role.ROLE_IMAGE]
        self.assertEqual([i.name for i in images], ["Error"])

    def test_diagnostic_log_gets_each_error_before_its_dialog(self):
        s = self.session
        folder = os.path.join(s.runtime, "logs")
        os.makedirs(folder, exist_ok=True)
        by_option = os.path.join(folder, "by option.log")
        by_variable = os.path.join(folder, "by variable.log")
        with open(by_variable, "w") as f:
            f.write("kept\n")
        env = dict(s.env, trajectory_debuglog=by_variable)
        for args, log in ((["-x", "--debug-log=" + os.path.join(folder, "not this one.log"),
                            "--debug-log=" + by_option], by_option),
                          ([], by_variable)):
            process = self.start(args=args, env=env)
            app, _ = self.form(process)
            s.type_into(s.form(app).edits[0], "2\\0 m")
            self.press_with_empty_fields(app)
            with open(log, encoding="utf-8") as f:  # the dialog is open: the record is there
                lines = f.read().splitlines()
            record = lines.index('TApplication.HandleException "2\\\\0 m" is an invalid float')
            trace = lines[record + 1:]
            self.assertGreater(len(trace), 3)
            self.assertTrue(all(line.startswith("  #") for line in trace), trace)
            # Function names where the program exports them: the scan that raised the error.
            self.assertTrue(any("AngleScan" in line for line in trace), trace)
            stop(process)
        self.assertEqual(open(by_variable).readline(), "kept\n")
        self.assertEqual(sorted(os.listdir(folder)), ["by option.log", "by variable.log"])

        # Neither given, or a folder that does not exist: nothing is written, the dialog opens.
        for env in (s.env, dict(s.env, trajectory_debuglog=os.path.join(folder, "no", "x.log"))):
            process = self.start(env=env)
            app, _ = self.form(process)
            self.press_with_empty_fields(app)
            self.assertEqual(sorted(os.listdir(folder)), ["by option.log", "by variable.log"])
            stop(process)


class UnderWindowManager(unittest.TestCase):
    """The program under openbox, whose frames have close boxes."""

    @classmethod
    def setUpClass(cls):
        cls.session = s = SESSION
        cls.role = s.atspi
        cls.wm = subprocess.Popen(["openbox", "--sm-disable"], env=s.env,
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        # openbox is running once it owns the screen's window-manager selection.
        wait_for(lambda: window_property(s.display, None, "_NET_SUPPORTING_WM_CHECK"), 20,
                 "openbox")

    @classmethod
    def tearDownClass(cls):
        cls.wm.terminate()
        cls.wm.wait(10)

    def setUp(self):
        s = self.session
        self.process = s.start(PROGRAM)
        self.addCleanup(stop, self.process)
        self.app = s.application()
        self.form = s.window(self.app, "Form1")

    def client_geometry(self, wid):
        """Where the window's client area lies on the screen, inside openbox's frame."""
        out = subprocess.run(["xwininfo", "-id", str(wid)], env=self.session.env,
                             capture_output=True, text=True, check=True).stdout
        value = lambda label: int(re.search(label + r":\s*(-?\d+)", out).group(1))
        return (value("Absolute upper-left X"), value("Absolute upper-left Y"), value("Width"),
                value("Height"))

    def frame_extents(self, wid):
        """The frame's borders (left, right, top, bottom), once openbox has framed the window
        with a title bar."""
        def extents():
            found = window_property(self.session.display, wid, "_NET_FRAME_EXTENTS") or []
            return found if len(found) == 4 and found[2] > 10 else None
        return wait_for(extents, 10, "openbox's frame with a title bar")

    def test_frame_shows_the_caption_and_keeps_the_client_area_in_place(self):
        s = self.session
        wid = s.window_id("Form1")
        self.frame_extents(wid)
        self.assertEqual(self.client_geometry(wid), CLIENT)
        self.assertEqual([window_text(s.display, wid, n) for n in ("_NET_WM_NAME", "WM_NAME")],
                         ["Form1", "Form1"])

    def click_close_box(self, title):
        """Clicks the close box in the window's frame: the right end of openbox's title bar."""
        s = self.session
        wid = s.window_id(title)
        left, right, top, bottom = self.frame_extents(wid)
        x, y, w, h = self.client_geometry(wid)
        s.xdotool("mousemove", "--sync", str(x + w + right - top // 2 - 1),
                  str(y - top // 2), "click", "1")

    def test_close_box_of_the_window_ends_with_status_0(self):
        self.click_close_box("Form1")
        self.assertEqual(self.process.wait(10), 0)

    def test_close_box_of_the_dialog_ends_with_status_0(self):
        s = self.session
        s.click(s.form(self.app).button)
        s.window(self.app, "trajectory")
        self.click_close_box("trajectory")
        self.assertEqual(self.process.wait(10), 0)


if __name__ == "__main__":
    PROGRAM = sys.argv.pop(1)
    unittest.main(verbosity=2)
