# SPDX-License-Identifier: MIT
"""A private desktop for driving the real program: an Xvfb display, a session bus with the
accessibility bus behind it, real X input through xdotool, and the program's accessibility tree
read through AT-SPI. Each Session has its own display, bus and XDG_RUNTIME_DIR."""

import functools
import json
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import xdisplay  # noqa: E402
import xinput  # noqa: E402
from expected import angles  # noqa: E402,F401  (for the tests: what a press appends)
from programs import stop  # noqa: E402,F401  (for the tests: a program ended)
from xdisplay import close_window  # noqa: E402,F401  (for the tests: what a close box sends)

# The accessibility tree may change under a probe while the program starts or ends.
wait_for = functools.partial(xdisplay.wait_for, tolerate=Exception)

# Where Form1's client area lies on the screen, and the order Tab moves the focus in, as
# tests/expected_layout.json gives them.
with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "expected_layout.json"),
          encoding="utf-8") as f:
    LAYOUT = json.load(f)
    CLIENT = tuple(LAYOUT["window"]["client"])
    TAB_ORDER = tuple(LAYOUT["tab_order"])
EDIT_NAMES = ("Initial speed V0, in metres per second", "Distance S, in metres",
              "Height H, in metres")
# The error dialog's two closing lines, after an empty line, as tests/error_dialog.json has them.
with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "error_dialog.json"),
          encoding="utf-8") as f:
    CLOSING_LINES = tuple(json.load(f)["closing_lines"])
TRAILER = "\n\n" + "\n".join(CLOSING_LINES)


class Form:
    """Form1's controls over AT-SPI: the edit boxes by their names (`edits` in the order V0, S,
    H, None for a name not found; `edit_names` as found), the one push button and Label8."""

    def __init__(self, session, window):
        role = session.atspi
        self.window = window
        by_name = {e.name: e for e in session.descendants(window, role.ROLE_TEXT)}
        self.edit_names = list(by_name)
        self.edits = [by_name.get(n) for n in EDIT_NAMES]
        (self.button,) = session.descendants(window, role.ROLE_PUSH_BUTTON)
        self.label8 = next(l for l in session.descendants(window, role.ROLE_LABEL)
                           if l.name.startswith("label8"))


class Session(xinput.XInput):
    def __init__(self, width=1024, height=768):
        self.runtime = tempfile.mkdtemp(prefix="trajectory-e2e-")
        os.chmod(self.runtime, 0o700)
        self.xvfb, self.display = xdisplay.start_xvfb(width, height)
        self.env = dict(os.environ, DISPLAY=self.display, XDG_RUNTIME_DIR=self.runtime,
                        QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        self.env.pop("WAYLAND_DISPLAY", None)
        self.bus = subprocess.Popen(
            ["dbus-daemon", "--session", "--nofork", "--print-address=1"],
            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=self.env, text=True)
        self.env["DBUS_SESSION_BUS_ADDRESS"] = self.bus.stdout.readline().strip()
        # pyatspi reads the bus address from the environment when it is first imported.
        os.environ.update({k: self.env[k] for k in ("DISPLAY", "DBUS_SESSION_BUS_ADDRESS",
                                                     "XDG_RUNTIME_DIR")})
        import pyatspi  # noqa: E402  (imported only once the private bus exists)
        self.atspi = pyatspi

    def close(self):
        self.bus.stdout.close()
        for p in (self.bus, self.xvfb):
            p.terminate()
            try:
                p.wait(5)
            except subprocess.TimeoutExpired:
                p.kill()
        shutil.rmtree(self.runtime, ignore_errors=True)

    # -- the program -----------------------------------------------------------------------

    def start(self, program, args=(), env=None):
        """Starts the program with args, in the session's environment unless env is given; what
        it prints goes to program.log in the session's folder."""
        with open(os.path.join(self.runtime, "program.log"), "ab") as log:  # kept on failure
            return subprocess.Popen([program, *args], env=env or self.env, stdout=log,
                                    stderr=log)

    def application(self, name="trajectory", timeout=20):
        return wait_for(lambda: next((a for a in self.atspi.Registry.getDesktop(0)
                                      if a is not None and a.name == name), None),
                        timeout, f"application {name} on the accessibility bus")

    def window(self, app, name, timeout=10):
        return wait_for(lambda: next((w for w in app if w is not None and w.name == name
                                      and w.getState().contains(self.atspi.STATE_SHOWING)),
                                     None), timeout, f"window {name!r}")

    def form(self, app, timeout=10):
        """Form1 of the application, shown, with its controls as a screen reader finds them."""
        return Form(self, self.window(app, "Form1", timeout))

    def descendants(self, node, role):
        found = []

        def walk(n):
            for child in n:
                if child is None:
                    continue
                if child.getRole() == role:
                    found.append(child)
                walk(child)
        walk(node)
        return found

    def extents(self, node):
        e = node.queryComponent().getExtents(self.atspi.DESKTOP_COORDS)
        return e.x, e.y, e.width, e.height

    # -- real X input (xinput.XInput) ------------------------------------------------------

    def click(self, node):
        x, y, w, h = self.extents(node)
        self.click_point(x + w // 2, y + h // 2)

    def type_into(self, node, text):
        self.click(node)
        self.key("ctrl+a", "BackSpace")
        self.type(text, delay=10)

    def window_class(self, title):
        """The class part of the window's WM_CLASS, which docks match to a desktop entry."""
        return xdisplay.class_hint(self.display, self.window_id(title))[1]

    def screenshot(self, path, x, y, w, h):
        subprocess.run(["import", "-window", "root", "-crop", f"{w}x{h}+{x}+{y}", path],
                       env=self.env, check=True)


class SessionTest(unittest.TestCase):
    """Test cases that share one session for their class; self.role is pyatspi."""

    @classmethod
    def setUpClass(cls):
        cls.session = Session()
        cls.role = cls.session.atspi

    @classmethod
    def tearDownClass(cls):
        cls.session.close()
