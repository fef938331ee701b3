# SPDX-License-Identifier: MIT
"""The X display as the tests see it, through libX11 by ctypes: a private Xvfb started with
-displayfd, a grab of a rectangle of the screen's pixels, a window's properties and class, the
close box's message, a clipboard owner that offers any text, and wait_for.

Every test that talks to X directly does it through this module, with one policy for X errors:
an error never ends the process (Xlib's default handler exits); it is recorded for the
connection that caused it, and the call that made the request raises XError.

Run as a program, it starts an Xvfb that outlives it, for a shell step:

    xdisplay.py xvfb --size WxH --log FILE --pid-file FILE --display-file FILE
"""

import argparse
import ctypes
import ctypes.util
import os
import select
import subprocess
import sys
import threading
import time


def wait_for(probe, timeout, what, tolerate=(), interval=0.05):
    """The first true value probe() returns within timeout seconds, polled every interval
    seconds; an exception of a type in tolerate counts as no value yet."""
    deadline = time.monotonic() + timeout
    while True:
        try:
            value = probe()
        except tolerate:
            value = None
        if value:
            return value
        if time.monotonic() > deadline:
            raise AssertionError(f"timed out waiting for {what}")
        time.sleep(interval)


# -- Xvfb ----------------------------------------------------------------------------------

def start_xvfb(width=1024, height=768, log=subprocess.DEVNULL, timeout=30):
    """Starts Xvfb on a free display of its choosing and returns (process, ":N") once it
    accepts clients: it writes the display number to the descriptor given by -displayfd then."""
    read_fd, write_fd = os.pipe()
    try:
        xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", f"{width}x{height}x24",
             "-nolisten", "tcp", "-noreset"],
            pass_fds=[write_fd], stdin=subprocess.DEVNULL, stdout=log, stderr=log)
    finally:
        os.close(write_fd)
    with os.fdopen(read_fd) as f:
        number = f.readline().strip() if select.select([f], [], [], timeout)[0] else ""
    if not number.isdigit():
        xvfb.kill()
        xvfb.wait()
        raise RuntimeError(f"Xvfb did not start (exit status {xvfb.returncode})")
    return xvfb, ":" + number


# -- libX11 ----------------------------------------------------------------------------------

class XError(RuntimeError):
    pass


class _ErrorEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("display", ctypes.c_void_p),
                ("resourceid", ctypes.c_ulong), ("serial", ctypes.c_ulong),
                ("error_code", ctypes.c_ubyte), ("request_code", ctypes.c_ubyte),
                ("minor_code", ctypes.c_ubyte)]


class _Image(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p),
                ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int),
                ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int),
                ("bits_per_pixel", ctypes.c_int)]


class _ClassHint(ctypes.Structure):
    _fields_ = [("res_name", ctypes.c_void_p), ("res_class", ctypes.c_void_p)]


class _SelectionRequest(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong),
                ("send_event", ctypes.c_int), ("display", ctypes.c_void_p),
                ("owner", ctypes.c_ulong), ("requestor", ctypes.c_ulong),
                ("selection", ctypes.c_ulong), ("target", ctypes.c_ulong),
                ("property", ctypes.c_ulong), ("time", ctypes.c_ulong)]


class _SelectionNotify(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong),
                ("send_event", ctypes.c_int), ("display", ctypes.c_void_p),
                ("requestor", ctypes.c_ulong), ("selection", ctypes.c_ulong),
                ("target", ctypes.c_ulong), ("property", ctypes.c_ulong),
                ("time", ctypes.c_ulong), ("pad", ctypes.c_long * 24)]  # an XEvent's size


class _ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong),
                ("send_event", ctypes.c_int), ("display", ctypes.c_void_p),
                ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5),
                ("pad", ctypes.c_long * 24)]


SELECTION_REQUEST, SELECTION_NOTIFY, CLIENT_MESSAGE = 30, 31, 33
XA_ATOM, XA_STRING = 4, 31
ALL_PLANES, Z_PIXMAP = 0xFFFFFFFF, 2

_lib = None
_errors = {}  # display connection -> the first X error it got since it was last checked
_errors_lock = threading.Lock()


def _record_error(display, event):
    e = event.contents
    with _errors_lock:
        _errors.setdefault(display, (e.error_code, e.request_code, e.resourceid))
    return 0


_ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.POINTER(_ErrorEvent))(
    _record_error)


def _x11():
    global _lib
    if _lib:
        return _lib
    x = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11") or "libX11.so.6")
    P, UL, I, UI, L = ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_uint, ctypes.c_long
    signatures = {
        "XOpenDisplay": (P, [ctypes.c_char_p]),
        "XCloseDisplay": (I, [P]),
        "XSetErrorHandler": (P, [P]),
        "XDefaultRootWindow": (UL, [P]),
        "XSync": (I, [P, I]),
        "XFlush": (I, [P]),
        "XFree": (I, [P]),
        "XInternAtom": (UL, [P, ctypes.c_char_p, I]),
        "XGetImage": (P, [P, UL, I, I, UI, UI, UL, I]),
        "XGetWindowProperty": (I, [P, UL, UL, L, L, I, UL, ctypes.POINTER(UL),
                                   ctypes.POINTER(I), ctypes.POINTER(UL), ctypes.POINTER(UL),
                                   ctypes.POINTER(P)]),
        "XGetClassHint": (I, [P, UL, ctypes.POINTER(_ClassHint)]),
        "XSendEvent": (I, [P, UL, I, L, P]),
        "XCreateSimpleWindow": (UL, [P, UL, I, I, UI, UI, UI, UL, UL]),
        "XSetSelectionOwner": (I, [P, UL, UL, UL]),
        "XGetSelectionOwner": (UL, [P, UL]),
        "XChangeProperty": (I, [P, UL, UL, UL, I, I, P, I]),
        "XPending": (I, [P]),
        "XNextEvent": (I, [P, P]),
    }
    for name, (restype, argtypes) in signatures.items():
        function = getattr(x, name)
        function.restype, function.argtypes = restype, argtypes
    x.XSetErrorHandler(ctypes.cast(_ERROR_HANDLER, ctypes.c_void_p))
    _lib = x
    return x


class Display:
    """A connection to an X display, closed at the end of a with block."""

    def __init__(self, name):
        self.x = _x11()
        self.dpy = self.x.XOpenDisplay(name.encode())
        if not self.dpy:
            raise RuntimeError(f"cannot open display {name}")
        self.root = self.x.XDefaultRootWindow(self.dpy)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    def close(self):
        if self.dpy:
            self.x.XCloseDisplay(self.dpy)
            with _errors_lock:
                _errors.pop(self.dpy, None)
            self.dpy = None

    def atom(self, name):
        return self.x.XInternAtom(self.dpy, name.encode(), 0)

    def check(self, what):
        """Waits for the server to handle every request so far; raises XError if one failed."""
        self.x.XSync(self.dpy, 0)
        with _errors_lock:
            error = _errors.pop(self.dpy, None)
        if error:
            code, request, resource = error
            raise XError(f"{what}: X error {code} (request {request}, resource {resource:#x})")

    def image(self, x, y, width, height):
        """The pixels of a rectangle of the screen: (bytes, bytes a row, bits a pixel)."""
        pointer = self.x.XGetImage(self.dpy, self.root, x, y, width, height, ALL_PLANES,
                                   Z_PIXMAP)
        if not pointer:
            self.check("XGetImage")
            raise XError("XGetImage failed")
        image = _Image.from_address(pointer)
        try:
            return (ctypes.string_at(image.data, image.bytes_per_line * image.height),
                    image.bytes_per_line, image.bits_per_pixel)
        finally:
            self.x.XFree(image.data)
            self.x.XFree(pointer)

    def property(self, window, name):
        """A window's property as a list of numbers (format 8, 16 or 32), or None if it has
        none."""
        kind, fmt = ctypes.c_ulong(), ctypes.c_int()
        count, left, data = ctypes.c_ulong(), ctypes.c_ulong(), ctypes.c_void_p()
        self.x.XGetWindowProperty(self.dpy, window, self.atom(name), 0, 1 << 24, 0, 0,
                                  ctypes.byref(kind), ctypes.byref(fmt), ctypes.byref(count),
                                  ctypes.byref(left), ctypes.byref(data))
        self.check(f"reading {name} of window {window:#x}")
        if not data.value:
            return None
        try:
            # Format 32 comes back as an array of C longs, whatever their size.
            item = {8: ctypes.c_ubyte, 16: ctypes.c_ushort, 32: ctypes.c_ulong}[fmt.value]
            values = ctypes.cast(data, ctypes.POINTER(item))[:count.value]
            return [v & 0xFFFFFFFF for v in values] if fmt.value == 32 else values
        finally:
            self.x.XFree(data)

    def class_hint(self, window):
        hint = _ClassHint()
        found = self.x.XGetClassHint(self.dpy, window, ctypes.byref(hint))
        self.check(f"reading WM_CLASS of window {window:#x}")
        if not found:
            raise AssertionError(f"window {window:#x} has no WM_CLASS")
        names = tuple(ctypes.string_at(p).decode() for p in (hint.res_name, hint.res_class))
        for p in (hint.res_name, hint.res_class):
            self.x.XFree(p)
        return names


def grab(display, x, y, width, height):
    """The pixels of a rectangle of the screen of a display, as bytes."""
    with Display(display) as d:
        return d.image(x, y, width, height)[0]


def grab_image(display, x, y, width, height):
    """The pixels of a rectangle of the screen: (bytes, bytes a row, bits a pixel)."""
    with Display(display) as d:
        return d.image(x, y, width, height)


def window_property(display, window, name):
    """A window's property (the root window's for None) as a list of numbers, or None."""
    with Display(display) as d:
        return d.property(d.root if window is None else window, name)


def window_text(display, window, name):
    """A window's text property (WM_NAME, _NET_WM_NAME), or None if it has none."""
    values = window_property(display, window, name)
    return None if values is None else bytes(values).decode("utf-8", "replace")


def window_icons(display, window):
    """The icons that a window shows the desktop (_NET_WM_ICON): {(width, height): [ARGB
    pixel, ...]}."""
    values = window_property(display, window, "_NET_WM_ICON") or []
    icons = {}
    while len(values) >= 2:
        width, height = values[0], values[1]
        icons[(width, height)] = values[2:2 + width * height]
        values = values[2 + width * height:]
    return icons


def class_hint(display, window):
    """The window's WM_CLASS: (instance name, class name)."""
    with Display(display) as d:
        return d.class_hint(window)


def close_window(display, window):
    """Asks a window to close the way a window manager's close box does: a WM_DELETE_WINDOW
    client message (a private display has no window manager to send it)."""
    with Display(display) as d:
        event = _ClientMessage(type=CLIENT_MESSAGE, window=window,
                               message_type=d.atom("WM_PROTOCOLS"), format=32)
        event.data[0] = d.atom("WM_DELETE_WINDOW")
        event.data[1] = 0  # CurrentTime
        d.x.XSendEvent(d.dpy, window, 0, 0, ctypes.byref(event))
        d.check(f"WM_DELETE_WINDOW to window {window:#x}")


class Clipboard:
    """Owns the CLIPBOARD selection of a display and hands out `text` as UTF-8, zero bytes and
    all (as a program the user copies from would), until closed."""

    def __init__(self, display, text):
        self.data = text.encode("utf-8", "surrogatepass")
        self.display = Display(display)
        d = self.display
        self.clipboard, self.targets = d.atom("CLIPBOARD"), d.atom("TARGETS")
        self.texts = [d.atom("UTF8_STRING"), d.atom("text/plain;charset=utf-8"), XA_STRING]
        self.window = d.x.XCreateSimpleWindow(d.dpy, d.root, 0, 0, 1, 1, 0, 0, 0)
        d.x.XSetSelectionOwner(d.dpy, self.clipboard, self.window, 0)
        d.check("taking the clipboard")
        if d.x.XGetSelectionOwner(d.dpy, self.clipboard) != self.window:
            d.close()
            raise RuntimeError("could not own the clipboard")
        self.running = True
        self.thread = threading.Thread(target=self._serve, daemon=True)
        self.thread.start()

    def _serve(self):
        d = self.display
        event = (ctypes.c_long * 32)()
        while self.running:
            if not d.x.XPending(d.dpy):
                time.sleep(0.01)
                continue
            d.x.XNextEvent(d.dpy, event)
            request = _SelectionRequest.from_buffer(event)
            if request.type != SELECTION_REQUEST:
                continue
            reply = _SelectionNotify(type=SELECTION_NOTIFY, requestor=request.requestor,
                                     selection=request.selection, target=request.target,
                                     property=request.property, time=request.time)
            if request.target == self.targets:
                atoms = (ctypes.c_ulong * 4)(self.targets, *self.texts)
                d.x.XChangeProperty(d.dpy, request.requestor, request.property, XA_ATOM, 32, 0,
                                    atoms, 4)
            elif request.target in self.texts:
                buffer = ctypes.create_string_buffer(self.data, len(self.data))
                d.x.XChangeProperty(d.dpy, request.requestor, request.property,
                                    request.target, 8, 0, buffer, len(self.data))
            else:
                reply.property = 0  # None: that form is not offered
            d.x.XSendEvent(d.dpy, request.requestor, 0, 0, ctypes.byref(reply))
            try:
                d.check("answering a clipboard request")
            except XError:
                pass  # the requestor went away meanwhile: the next request is served as usual

    def close(self):
        self.running = False
        self.thread.join(5)
        self.display.close()


# -- as a program --------------------------------------------------------------------------

def main(argv):
    parser = argparse.ArgumentParser(prog="xdisplay.py")
    commands = parser.add_subparsers(dest="command", required=True)
    xvfb = commands.add_parser("xvfb", help="start an Xvfb that outlives this program")
    xvfb.add_argument("--size", default="1280x1024")
    xvfb.add_argument("--log", required=True)
    xvfb.add_argument("--pid-file", required=True)
    xvfb.add_argument("--display-file", required=True)
    args = parser.parse_args(argv)
    width, height = (int(n) for n in args.size.split("x"))
    with open(args.log, "wb") as log:
        try:
            process, display = start_xvfb(width, height, log)
        except RuntimeError as e:
            log.flush()
            with open(args.log, errors="replace") as f:
                sys.stderr.write(f.read())
            print(f"xdisplay.py: {e}", file=sys.stderr)
            return 1
    with open(args.pid_file, "w") as f:
        f.write(f"{process.pid}\n")
    with open(args.display_file, "w") as f:
        f.write(display + "\n")
    print(f"xdisplay.py: Xvfb on display {display}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
