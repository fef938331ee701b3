# SPDX-License-Identifier: MIT
"""A private desktop for driving the real program: an Xvfb display, a session bus with the
accessibility bus behind it, real X input through xdotool, and the program's accessibility tree
read through AT-SPI. Each Session has its own display, bus and XDG_RUNTIME_DIR."""

import os
import shutil
import subprocess
import tempfile
import time


class Session:
    def __init__(self, width=1024, height=768):
        self.runtime = tempfile.mkdtemp(prefix="trajectory-e2e-")
        os.chmod(self.runtime, 0o700)
        read_fd, write_fd = os.pipe()
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", f"{width}x{height}x24",
             "-nolisten", "tcp", "-noreset"],
            pass_fds=[write_fd], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_fd)
        with os.fdopen(read_fd) as f:
            self.display = ":" + f.readline().strip()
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

    def start(self, program):
        """Starts the program; what it prints goes to program.log in the session's folder."""
        with open(os.path.join(self.runtime, "program.log"), "ab") as log:  # kept on failure
            return subprocess.Popen([program], env=self.env, stdout=log, stderr=log)

    def application(self, name="trajectory", timeout=20):
        return wait_for(lambda: next((a for a in self.atspi.Registry.getDesktop(0)
                                      if a is not None and a.name == name), None),
                        timeout, f"application {name} on the accessibility bus")

    def window(self, app, name, timeout=10):
        return wait_for(lambda: next((w for w in app if w is not None and w.name == name
                                      and w.getState().contains(self.atspi.STATE_SHOWING)),
                                     None), timeout, f"window {name!r}")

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

    # -- real X input ----------------------------------------------------------------------

    def xdotool(self, *args):
        return subprocess.run(["xdotool", *args], env=self.env, check=True,
                              capture_output=True, text=True).stdout

    def click(self, node):
        x, y, w, h = self.extents(node)
        self.move_pointer(x + w // 2, y + h // 2)
        self.xdotool("click", "1")

    def move_pointer(self, x, y):
        # Not `mousemove --sync`: that waits for the pointer to move, and when it is already
        # there (a second click on the same button) it waits out its whole time-out instead.
        self.xdotool("mousemove", str(x), str(y))
        wait_for(lambda: self.pointer() == (x, y), 10, f"the pointer at {x}, {y}")

    def pointer(self):
        shell = self.xdotool("getmouselocation", "--shell")
        values = dict(line.split("=", 1) for line in shell.split())
        return int(values["X"]), int(values["Y"])

    def type_into(self, node, text):
        self.click(node)
        self.xdotool("key", "ctrl+a", "BackSpace")
        self.xdotool("type", "--delay", "10", text)

    def window_id(self, title):
        return int(self.xdotool("search", "--sync", "--onlyvisible", "--name",
                                f"^{title}$").split()[0])

    def window_geometry(self, title):
        wid = str(self.window_id(title))
        shell = self.xdotool("getwindowgeometry", "--shell", wid)
        values = dict(line.split("=", 1) for line in shell.split())
        return tuple(int(values[k]) for k in ("X", "Y", "WIDTH", "HEIGHT"))

    def window_class(self, title):
        """The class part of the window's WM_CLASS, which docks match to a desktop entry."""
        return x_class_hint(self.display, self.window_id(title))[1]

    def screenshot(self, path, x, y, w, h):
        subprocess.run(["import", "-window", "root", "-crop", f"{w}x{h}+{x}+{y}", path],
                       env=self.env, check=True)


def wait_for(probe, timeout, what):
    deadline = time.monotonic() + timeout
    while True:
        try:
            value = probe()
        except Exception:  # the tree may change under us while the program starts or ends
            value = None
        if value:
            return value
        if time.monotonic() > deadline:
            raise AssertionError(f"timed out waiting for {what}")
        time.sleep(0.05)


def xlib():
    import ctypes
    import ctypes.util

    x11 = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11") or "libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    return ctypes, x11


def x_class_hint(display, window_id):
    """The window's WM_CLASS: (instance name, class name)."""
    ctypes, x11 = xlib()

    class ClassHint(ctypes.Structure):
        _fields_ = [("res_name", ctypes.c_void_p), ("res_class", ctypes.c_void_p)]

    x11.XGetClassHint.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ClassHint)]
    x11.XFree.argtypes = [ctypes.c_void_p]
    dpy = x11.XOpenDisplay(display.encode())
    if not dpy:
        raise RuntimeError(f"cannot open display {display}")
    try:
        hint = ClassHint()
        if not x11.XGetClassHint(dpy, window_id, ctypes.byref(hint)):
            raise AssertionError(f"window {window_id:#x} has no WM_CLASS")
        names = tuple(ctypes.string_at(p).decode() for p in (hint.res_name, hint.res_class))
        for p in (hint.res_name, hint.res_class):
            x11.XFree(p)
        return names
    finally:
        x11.XCloseDisplay(dpy)


def close_window(display, window_id):
    """Asks a window to close the way a window manager's close box does: a WM_DELETE_WINDOW
    client message (there is no window manager on the private display to do it)."""
    ctypes, x11 = xlib()
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                               ctypes.c_void_p]
    x11.XFlush.argtypes = [ctypes.c_void_p]

    class ClientMessage(ctypes.Structure):
        _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong),
                    ("send_event", ctypes.c_int), ("display", ctypes.c_void_p),
                    ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                    ("format", ctypes.c_int), ("data", ctypes.c_long * 5),
                    ("pad", ctypes.c_long * 24)]  # an XEvent is at least 24 longs

    dpy = x11.XOpenDisplay(display.encode())
    if not dpy:
        raise RuntimeError(f"cannot open display {display}")
    try:
        event = ClientMessage()
        event.type = 33  # ClientMessage
        event.window = window_id
        event.message_type = x11.XInternAtom(dpy, b"WM_PROTOCOLS", 0)
        event.format = 32
        event.data[0] = x11.XInternAtom(dpy, b"WM_DELETE_WINDOW", 0)
        event.data[1] = 0  # CurrentTime
        x11.XSendEvent(dpy, window_id, 0, 0, ctypes.byref(event))
        x11.XFlush(dpy)
    finally:
        x11.XCloseDisplay(dpy)
