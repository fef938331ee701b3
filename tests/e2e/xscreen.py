# SPDX-License-Identifier: MIT
"""Two small X clients for the end-to-end tests, through libX11 by ctypes: a clipboard owner
that offers any text, zero bytes and all (as a program the user copies from would), and a
grab of a rectangle of the screen's pixels."""

import ctypes
import ctypes.util
import threading

_x11 = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11") or "libX11.so.6")
_x11.XOpenDisplay.restype = ctypes.c_void_p
_x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
_x11.XDefaultRootWindow.restype = ctypes.c_ulong
_x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
_x11.XCreateSimpleWindow.restype = ctypes.c_ulong
_x11.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                     ctypes.c_uint, ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong,
                                     ctypes.c_ulong]
_x11.XInternAtom.restype = ctypes.c_ulong
_x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
_x11.XSetSelectionOwner.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong,
                                    ctypes.c_ulong]
_x11.XGetSelectionOwner.restype = ctypes.c_ulong
_x11.XGetSelectionOwner.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
_x11.XPending.argtypes = [ctypes.c_void_p]
_x11.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
_x11.XChangeProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_ulong,
                                 ctypes.c_int, ctypes.c_int, ctypes.c_void_p, ctypes.c_int]
_x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                            ctypes.c_void_p]
_x11.XFlush.argtypes = [ctypes.c_void_p]
_x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
_x11.XGetImage.restype = ctypes.c_void_p
_x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                           ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
_x11.XFree.argtypes = [ctypes.c_void_p]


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
                ("time", ctypes.c_ulong), ("pad", ctypes.c_long * 24)]


class _Image(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p),
                ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int),
                ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int),
                ("bits_per_pixel", ctypes.c_int)]


class Clipboard:
    """Owns the CLIPBOARD selection of a display and hands out `text` as UTF-8 until closed."""

    def __init__(self, display, text):
        self.data = text.encode("utf-8", "surrogatepass")
        self.dpy = _x11.XOpenDisplay(display.encode())
        if not self.dpy:
            raise RuntimeError(f"cannot open display {display}")
        atom = lambda name: _x11.XInternAtom(self.dpy, name, 0)  # noqa: E731
        self.clipboard, self.targets = atom(b"CLIPBOARD"), atom(b"TARGETS")
        self.texts = [atom(b"UTF8_STRING"), atom(b"text/plain;charset=utf-8"), 31]  # 31 STRING
        self.window = _x11.XCreateSimpleWindow(self.dpy, _x11.XDefaultRootWindow(self.dpy),
                                               0, 0, 1, 1, 0, 0, 0)
        _x11.XSetSelectionOwner(self.dpy, self.clipboard, self.window, 0)
        _x11.XFlush(self.dpy)
        if _x11.XGetSelectionOwner(self.dpy, self.clipboard) != self.window:
            raise RuntimeError("could not own the clipboard")
        self.running = True
        self.thread = threading.Thread(target=self._serve, daemon=True)
        self.thread.start()

    def _serve(self):
        import time
        event = (ctypes.c_long * 32)()
        while self.running:
            if not _x11.XPending(self.dpy):
                time.sleep(0.01)
                continue
            _x11.XNextEvent(self.dpy, event)
            request = _SelectionRequest.from_buffer(event)
            if request.type != 30:  # SelectionRequest
                continue
            reply = _SelectionNotify(type=31, requestor=request.requestor,
                                     selection=request.selection, target=request.target,
                                     property=request.property, time=request.time)
            if request.target == self.targets:
                atoms = (ctypes.c_ulong * 4)(self.targets, *self.texts)
                _x11.XChangeProperty(self.dpy, request.requestor, request.property, 4, 32, 0,
                                     atoms, 4)  # 4 ATOM
            elif request.target in self.texts:
                buffer = ctypes.create_string_buffer(self.data, len(self.data))
                _x11.XChangeProperty(self.dpy, request.requestor, request.property,
                                     request.target, 8, 0, buffer, len(self.data))
            else:
                reply.property = 0  # None: that form is not offered
            _x11.XSendEvent(self.dpy, request.requestor, 0, 0, ctypes.byref(reply))
            _x11.XFlush(self.dpy)

    def close(self):
        self.running = False
        self.thread.join(5)
        _x11.XCloseDisplay(self.dpy)


def grab(display, x, y, width, height):
    """The pixels of a rectangle of the screen, as bytes."""
    dpy = _x11.XOpenDisplay(display.encode())
    if not dpy:
        raise RuntimeError(f"cannot open display {display}")
    try:
        pointer = _x11.XGetImage(dpy, _x11.XDefaultRootWindow(dpy), x, y, width, height,
                                 0xFFFFFFFF, 2)  # AllPlanes, ZPixmap
        if not pointer:
            raise RuntimeError("XGetImage failed")
        image = _Image.from_address(pointer)
        pixels = ctypes.string_at(image.data, image.bytes_per_line * image.height)
        _x11.XFree(image.data)
        _x11.XFree(pointer)
        return pixels
    finally:
        _x11.XCloseDisplay(dpy)
