# SPDX-License-Identifier: MIT
"""Real X input through xdotool, as a user's mouse and keyboard give it: the one way the Python
tests click and type (what they read of X goes through xdisplay)."""

import subprocess

from xdisplay import wait_for


class XInput:
    """The mouse and the keyboard of the display that self.env names (its DISPLAY); each test
    session is one, with its own env."""

    env = None

    def xdotool(self, *args, check=True):
        """Runs xdotool with args on the display and returns what it printed."""
        return subprocess.run(["xdotool", *args], env=self.env, check=check,
                              stdin=subprocess.DEVNULL, capture_output=True, text=True,
                              timeout=60).stdout

    def pointer(self):
        values = self.shell_values("getmouselocation", "--shell")
        return int(values["X"]), int(values["Y"])

    def move_pointer(self, x, y):
        # Not `mousemove --sync`: that waits for the pointer to move, and when it is already
        # there (a second click on the same button) it waits out its whole time-out instead.
        self.xdotool("mousemove", str(x), str(y))
        wait_for(lambda: self.pointer() == (x, y), 10, f"the pointer at {x}, {y}")

    def click_point(self, x, y):
        """A click of the left button at x, y on the screen."""
        self.move_pointer(x, y)
        self.xdotool("click", "1")

    def key(self, *keys, delay=40):
        """Presses and releases each key (xdotool's names: "ctrl+a", "Tab") in turn."""
        self.xdotool("key", "--delay", str(delay), *keys)

    def type(self, text, delay=30):
        self.xdotool("type", "--delay", str(delay), "--", text)  # "--": texts like "-20"

    def window_id(self, title):
        """The shown window titled exactly `title`, once there is one."""
        return int(self.xdotool("search", "--sync", "--onlyvisible", "--name",
                                f"^{title}$").split()[0])

    def window_geometry(self, title):
        """(x, y, width, height) of the shown window titled `title`."""
        values = self.shell_values("getwindowgeometry", "--shell", str(self.window_id(title)))
        return tuple(int(values[k]) for k in ("X", "Y", "WIDTH", "HEIGHT"))

    def shell_values(self, *args):
        """What an xdotool command with --shell prints, as {name: value}."""
        return dict(line.split("=", 1) for line in self.xdotool(*args).split())
