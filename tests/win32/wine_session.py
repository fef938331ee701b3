# SPDX-License-Identifier: MIT
"""A private Windows desktop for driving the real Windows program: a Wine prefix and an Xvfb
display of the run's own, real X input through xdotool, and the test driver (driver.exe) that
reads the program's windows through the Windows API, kept open on a pipe."""

import json
import os
import re
import select
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import xdisplay  # noqa: E402
import xinput  # noqa: E402
from programs import stop  # noqa: E402,F401  (for the tests)
# For the tests; a window's icons are what Wine makes of its WM_SETICON icons.
from xdisplay import close_window, wait_for, window_icons  # noqa: E402,F401


class Desktop:
    """The prefix and the display. Under ctest they are the run's (tests/wine sets WINEPREFIX,
    DISPLAY and TRAJECTORY_WINE_RUN); run on its own, the test makes both and removes them at
    the end, never touching ~/.wine or the user's display."""

    def __init__(self, driver):
        self.driver = driver
        self.xvfb = None
        self.folder = None
        self.creation_seconds = 0.0
        if os.environ.get("TRAJECTORY_WINE_RUN"):
            self.env = dict(os.environ)
            self.logs = os.environ["TRAJECTORY_WINE_RUN"]
        else:
            self.folder = tempfile.mkdtemp(prefix="trajectory-wine-")
            self.logs = self.folder
            self.xvfb, display = xdisplay.start_xvfb(1280, 1024)
            self.env = dict(os.environ, WINEPREFIX=os.path.join(self.folder, "prefix"),
                            WINEARCH="win32", WINEDEBUG="-all",
                            WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d",
                            DISPLAY=display, LC_ALL="en_US.UTF-8")
            for name in ("WAYLAND_DISPLAY", "LANGUAGE", "LANG"):
                self.env.pop(name, None)
            started = time.monotonic()
            subprocess.run([self.wine_binary(), "wineboot", "-i"], env=self.env, check=True,
                           stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL, timeout=300)
            self.creation_seconds = time.monotonic() - started
        if not self.env.get("DISPLAY"):
            raise RuntimeError("no X display for the Wine programs")
        self.display = self.env["DISPLAY"]
        self.log = open(os.path.join(self.logs, "e2e_win32.log"), "ab")

    def wine_binary(self):
        return self.env.get("WINE", "wine")

    def session(self, log_pixels=None):
        return Session(self, log_pixels)

    def restart(self):
        """Ends every Wine process of the prefix and its server, as signing out ends a Windows
        session; the next program starts Wine anew. A density set in the registry takes effect
        so: on Windows at the next sign-in, and under Wine 10, whose monitors keep the density
        they had when the prefix's Wine started (Wine 8 reads it anew in every process). Under
        ctest the run's server is started again, with its services."""
        if self.folder:
            server = self.env.get("WINESERVER", "wineserver")
            for flag in ("-k", "-w"):
                subprocess.run([server, flag], env=self.env, stdin=subprocess.DEVNULL,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=60)
        else:
            prefix_sh = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "wine",
                                     "prefix.sh")
            subprocess.run(["/bin/sh", prefix_sh, "restart", self.logs], env=self.env,
                           stdin=subprocess.DEVNULL, stdout=self.log, stderr=self.log,
                           check=True, timeout=300)

    def reg(self, *args):
        return subprocess.run([self.wine_binary(), "reg", *args], env=self.env,
                              stdin=subprocess.DEVNULL, capture_output=True, text=True,
                              timeout=120)

    def close(self):
        self.log.close()
        if self.folder:
            server = self.env.get("WINESERVER", "wineserver")
            for flag in ("-k", "-w"):
                subprocess.run([server, flag], env=self.env, stdin=subprocess.DEVNULL,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=60)
            shutil.rmtree(self.folder, ignore_errors=True)
        if self.xvfb:
            self.xvfb.terminate()
            self.xvfb.wait(10)


DESKTOP_KEY = r"HKCU\Control Panel\Desktop"


class Driver:
    """driver.exe on a pipe: one command a line, one JSON reply a line."""

    def __init__(self, desktop):
        self.process = subprocess.Popen([desktop.wine_binary(), desktop.driver], env=desktop.env,
                                        stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        stderr=desktop.log, bufsize=0)
        self.buffer = b""
        self("ping")  # up and running before any program starts

    def __call__(self, command, timeout=90):
        self.process.stdin.write(command.encode() + b"\n")
        self.process.stdin.flush()
        deadline = time.monotonic() + timeout
        while b"\n" not in self.buffer:
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([self.process.stdout], [], [], left)[0]:
                raise AssertionError(f"the driver did not answer {command!r}")
            chunk = os.read(self.process.stdout.fileno(), 65536)
            if not chunk:
                raise AssertionError(f"the driver ended on {command!r}")
            self.buffer += chunk
        line, self.buffer = self.buffer.split(b"\n", 1)
        return json.loads(line.decode("utf-8"))

    def close(self):
        try:
            self.process.stdin.write(b"quit\n")
            self.process.stdin.close()
            self.process.wait(30)
        except (OSError, subprocess.TimeoutExpired):
            self.process.kill()
            self.process.wait()
        self.process.stdout.close()


class Session(xinput.XInput):
    """A driver, and the programs it reads. With log_pixels, the prefix's screen density is
    set to it for the session's lifetime and set back at the end, each time with the prefix's
    Wine started anew (Desktop.restart), which ends every other Wine process of the prefix."""

    def __init__(self, desktop, log_pixels=None):
        self.desktop, self.env, self.display = desktop, desktop.env, desktop.display
        self.saved_log_pixels = None
        if log_pixels:
            query = desktop.reg("query", DESKTOP_KEY, "/v", "LogPixels")
            found = re.search(r"LogPixels\s+REG_DWORD\s+(0x[0-9a-fA-F]+)", query.stdout)
            self.saved_log_pixels = int(found.group(1), 16) if found else 0
            self.set_log_pixels(log_pixels)
        try:
            self.driver = Driver(desktop)
        except BaseException:
            if self.saved_log_pixels is not None:
                self.set_log_pixels(self.saved_log_pixels)
            raise
        self.last_click = (-100, -100, 0.0)

    def set_log_pixels(self, dpi):
        if dpi:
            args = ("add", DESKTOP_KEY, "/v", "LogPixels", "/t", "REG_DWORD", "/d", str(dpi), "/f")
        else:
            args = ("delete", DESKTOP_KEY, "/v", "LogPixels", "/f")
        result = self.desktop.reg(*args)
        if result.returncode != 0:
            raise RuntimeError(f"wine reg {' '.join(args)}: {result.stdout}{result.stderr}")
        self.desktop.restart()

    def close(self):
        self.driver.close()
        if self.saved_log_pixels is not None:
            self.set_log_pixels(self.saved_log_pixels)

    def start(self, program, locale=None, args=(), env=None):
        """Starts the program under wine, which waits for it and returns its exit status, and
        waits for Form1. env holds variables to set for the program alone."""
        env = dict(self.env, **(env or {}), **({"LC_ALL": locale} if locale else {}))
        process = subprocess.Popen([self.desktop.wine_binary(), program, *args], env=env,
                                   cwd=os.path.dirname(os.path.abspath(program)),
                                   stdin=subprocess.DEVNULL, stdout=self.desktop.log,
                                   stderr=self.desktop.log)
        reply = self.driver("wait-form 60000")
        if "error" in reply:
            process.kill()
            process.wait()
            raise AssertionError(f"Form1 did not appear (exit status {process.returncode})")
        self.window_id("Form1")  # mapped on the X display, so it takes clicks
        return process

    # -- real X input ----------------------------------------------------------------------

    def pointer_over(self, rect):
        x, y, w, h = rect
        self.move_pointer(x + w // 2, y + h // 2)

    def click_at(self, rect):
        x, y, w, h = rect
        x, y = x + w // 2, y + h // 2
        # A second click at the same place within the double-click time (500 ms by default) is
        # a double click, which for instance does not move the focus into an edit box: wait,
        # as a user's next press would.
        last_x, last_y, last_time = self.last_click
        left = last_time + 0.6 - time.monotonic()
        if abs(x - last_x) < 8 and abs(y - last_y) < 8 and left > 0:
            time.sleep(left)
        self.click_point(x, y)
        self.last_click = (x, y, time.monotonic())


def ico_images(path):
    """The 32-bit images of a .ico file that are stored as bitmaps: {size: [ARGB, ...]}, top
    row first."""
    import struct

    with open(path, "rb") as f:
        data = f.read()
    images = {}
    for i in range(struct.unpack_from("<H", data, 4)[0]):
        width, _, _, _, _, bits, size, offset = struct.unpack_from("<BBBBHHII", data, 6 + 16 * i)
        width = width or 256
        header = struct.unpack_from("<I", data, offset)[0]
        if bits != 32 or header != 40:  # PNG-compressed entries are not needed here
            continue
        pixels = data[offset + 40:offset + 40 + width * width * 4]
        rows = [pixels[y * width * 4:(y + 1) * width * 4] for y in range(width)][::-1]
        images[width] = [v for row in rows for v in struct.unpack(f"<{width}I", row)]
    return images


def screen_pixels(display, rect):
    """A rectangle of the screen: {(x, y): (b, g, r)}, relative to the rectangle."""
    left, top, width, height = rect
    data, stride, bits = xdisplay.grab_image(display, left, top, width, height)
    if bits != 32:
        raise RuntimeError(f"{bits} bits a pixel")
    return {(x, y): tuple(data[y * stride + 4 * x:y * stride + 4 * x + 3])  # little-endian BGRX
            for y in range(height) for x in range(width)}


def dark_pixels(display, rect, threshold=96):
    """The pixels of a rectangle of the screen that are darker than threshold (text, on the
    light face of a window), as a set of (x, y) relative to the rectangle."""
    return {p for p, (b, g, r) in screen_pixels(display, rect).items()
            if (r * 299 + g * 587 + b * 114) // 1000 < threshold}
