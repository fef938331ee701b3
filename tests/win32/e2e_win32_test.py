# SPDX-License-Identifier: MIT
"""End-to-end: the real Windows program under Wine on a private Xvfb display, typed into and
clicked with real X input, read back through the Windows API by the test driver.

    e2e_win32_test.py PROGRAM.exe DRIVER.exe TYPED_TEXTS.json [TestClass ...]

Under ctest the run's Wine prefix and display come from the environment (tests/wine); run on
its own, the test makes a prefix and a display of its own and removes them at the end."""

import json
import os
import re
import shutil
import subprocess
import sys
import time
import unittest
import xml.etree.ElementTree as ET

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from wine_session import (Desktop, close_window, dark_pixels, ico_images,  # noqa: E402
                          screen_pixels, stop, wait_for, window_icons)
# tests/support, on the path since wine_session.
from expected import angles, keyboard_cases, xdotool_key  # noqa: E402

PROGRAM = TYPED_TEXTS = None
HERE = os.path.dirname(os.path.abspath(__file__))
ICON = ico_images(os.path.join(HERE, "..", "..", "resources", "trajectory.ico"))
DESKTOP = None

WS_HSCROLL, WS_VSCROLL = 0x00100000, 0x00200000
WS_CAPTION, WS_SYSMENU, WS_THICKFRAME = 0x00C00000, 0x00080000, 0x00040000
WS_MINIMIZEBOX, WS_MAXIMIZEBOX, WS_TABSTOP = 0x00020000, 0x00010000, 0x00010000
WS_MINIMIZE, SW_RESTORE = 0x20000000, 9
BS_TYPEMASK, BS_PUSHBUTTON, BS_DEFPUSHBUTTON = 0x0F, 0x00, 0x01
SS_TYPEMASK, SS_ICON = 0x1F, 0x03
POLITE = 1  # LiveSetting
# Wine's record of a press's notification (kind ActionCompleted, processing MostRecent): its words.
NOTIFIED = re.compile(r'UiaRaiseNotificationEvent \([^,]*, 2, 3, L"([^"]*)", L"Press"\)')

# The control IDs as the layout generator gives them to the program.
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools"))
import ui_layout  # noqa: E402

UI_FILE = os.path.join(HERE, "..", "..", "resources", "Unit1.ui")
LAYOUT = ui_layout.read_layout(UI_FILE)
ID = ui_layout.control_ids(LAYOUT.controls)
EDIT1, EDIT2, EDIT3, LABEL8, LABEL9, BUTTON1 = (
    ID[n] for n in ("Edit1", "Edit2", "Edit3", "Label8", "Label9", "Button1"))
IDOK, IDCANCEL = 1, 2
IDC_ERROR_TEXT = 102  # the text of the program's own error dialog
THEME_KEY = r"HKCU\Software\Microsoft\Windows\CurrentVersion\ThemeManager"

# The window as laid out, from tests/expected_layout.json: name, control ID, class, left, top,
# width, height, initial text. A label has no size written out: it takes its text's, measured
# in the message font of the Wine that runs the test (Wine releases bring different fonts).
with open(os.path.join(HERE, "..", "expected_layout.json"), encoding="utf-8") as f:
    EXPECTED = json.load(f)
CLASSES = {"label": "Static", "edit": "Edit", "button": "Button"}
CONTROLS = tuple(
    (c["name"], ID[c["name"]], CLASSES[c["kind"]], *c["position"],
     *(c["size"] if "size" in c else c["measured"].get("wine", (None, None))), c["text"])
    for c in EXPECTED["controls"])
CLIENT = tuple(EXPECTED["window"]["client"])
TAB_ORDER = tuple(ID[name] for name in EXPECTED["tab_order"])
FORM_KEYS, DIALOG_KEYS = keyboard_cases("windows")
DIALOG_BUTTON = {"OK": IDOK, "Cancel": IDCANCEL}
# The error dialog's two closing lines after an empty line, as tests/error_dialog.json has them.
with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "error_dialog.json"),
          encoding="utf-8") as f:
    TRAILER = [""] + json.load(f)["closing_lines"]


def layout_z_order(path):
    """The Z order, from the top, that the layout file asks of Form1's controls: those that take
    the focus on top, in its tab order (Tab goes down the Z order on Windows), then the labels,
    each one made later lying over those made before it."""
    root = ET.parse(path).getroot()
    made = root.findall("widget/widget")
    tab_stops = [t.text for t in root.findall("tabstops/tabstop")]
    labels = [w.get("name") for w in made if w.get("class") == "TLabel"]
    return tab_stops + labels[::-1]


def lines(text):
    return re.split(r"\r\n|\r|\n", text)


def overlaps(a, b):
    return (a[0] < b[0] + b[2] and b[0] < a[0] + a[2] and a[1] < b[1] + b[3]
            and b[1] < a[1] + a[3])


class WindowTest(unittest.TestCase):
    """Starts the program for each test and stops it after; self.driver reads it."""

    @classmethod
    def setUpClass(cls):
        cls.session = DESKTOP.session()
        cls.driver = cls.session.driver

    @classmethod
    def tearDownClass(cls):
        cls.session.close()

    def setUp(self):
        self.process = self.start()

    def start(self, locale=None, args=(), env=None):
        process = self.session.start(PROGRAM, locale, args, env)
        self.addCleanup(self.stop, process)
        return process

    def stop(self, process):
        stop(process, 30)

    def call(self, command):
        reply = self.driver(command)
        if isinstance(reply, dict) and "error" in reply:
            self.fail(f"{command}: {reply['error']}")
        return reply

    def controls(self):
        return {c["id"]: c for c in self.call("controls")}

    def measure(self, dpi, text):
        """The text's width and its font's height in the message font for the density."""
        return self.call(f"measure {dpi} {text}")

    def assert_label_fits_its_text(self, control, dpi):
        """A label is exactly as large as its whole text, trailing blanks included, in the
        message font that Windows gives for the density, and as high as that font."""
        measured = self.measure(dpi, control["text"])
        self.assertEqual(control["rect"][2:], measured["size"],
                         f"{control['text']!r} in {measured['face']} at {dpi} DPI")

    def assert_laid_out_at_144(self, at144, at96, delta):
        """Every control at 1.5 times its place, within delta; a label at its text's size in
        the font for 144 DPI, every other control at 1.5 times its size at 96 DPI."""
        for name, cid, cls, left, top, width, height, text in CONTROLS:
            with self.subTest(name):
                rect = at144[cid]["rect"]
                self.assertAlmostEqual(rect[0], left * 1.5, delta=delta)
                self.assertAlmostEqual(rect[1], top * 1.5, delta=delta)
                if cls == "Static":
                    self.assert_label_fits_its_text(at144[cid], 144)
                else:
                    self.assertAlmostEqual(rect[2], at96[cid]["rect"][2] * 1.5, delta=delta)
                    self.assertAlmostEqual(rect[3], at96[cid]["rect"][3] * 1.5, delta=2)

    def text(self, control):
        return self.call(f"text {control}")["text"]

    def focus(self):
        return self.call("focus")["id"]

    def click(self, control):
        """A real mouse click in the middle of a control of Form1."""
        self.session.click_at(self.controls()[control]["screen"])

    def type_into(self, control, text):
        self.click(control)
        self.wait_focus(control)
        self.session.key("ctrl+a", "BackSpace")
        if text:
            self.session.type(text)
        # xdotool returns once it has sent the keys, the program takes them a moment later.
        try:
            wait_for(lambda: self.text(control) == text, 10, "the typed text")
        except AssertionError:
            self.assertEqual(self.text(control), text)

    def wait_focus(self, control):
        try:
            wait_for(lambda: self.focus() == control, 10, f"the focus on {control}")
        except AssertionError:
            self.assertEqual(self.focus(), control)

    def press(self):
        self.click(BUTTON1)

    def wait_label8(self, expected):
        try:
            wait_for(lambda: self.text(LABEL8) == expected, 20, "the result in Label8")
        except AssertionError:
            self.assertEqual(self.text(LABEL8), expected)

    def dialog(self, timeout_ms=20000, title="trajectory"):
        """The error dialog once it is up: mapped on the display and the active window, so
        that it takes clicks and keys."""
        self.call(f"dialog {timeout_ms}")
        self.session.window_id(title)

        def active():
            dialog = self.driver("dialog 0")
            return dialog if dialog.get("foreground") else None
        return wait_for(active, 10, "the dialog to become the active window")

    def no_dialog(self, timeout_ms):
        """No error dialog is up, nor comes up within the wait."""
        reply = self.driver(f"dialog {timeout_ms}")
        self.assertIn("error", reply, f"an error dialog came up: {reply}")

    def dialog_lines(self, dialog):
        """The dialog's lines, exactly as it holds them."""
        texts = [c["text"] for c in dialog["controls"]
                 if c["class"].upper() == "STATIC" and c["text"]]
        self.assertEqual(len(texts), 1, texts)
        return lines(texts[0])

    def dialog_buttons(self, dialog):
        return [c for c in dialog["controls"] if c["class"].upper() == "BUTTON"]

    def answer(self, how, dialog):
        """Answers the error dialog with real input, or as its close box does."""
        buttons = {b["id"]: b for b in self.dialog_buttons(dialog)}
        if how == "OK":
            self.session.click_at(buttons[IDOK]["screen"])
        elif how == "Cancel":
            self.session.click_at(buttons[IDCANCEL]["screen"])
        elif how == "close box":
            close_window(self.session.display, self.session.window_id("trajectory"))
        else:
            raise ValueError(how)

    def drawn(self, rect):
        """The dark pixels of a rectangle of the screen, once two readings agree."""
        return self.settled(lambda: dark_pixels(self.session.display, rect))

    def pixels(self, rect):
        """A rectangle of the screen, once two readings agree: {(x, y): (b, g, r)}, relative
        to the rectangle."""
        return self.settled(lambda: screen_pixels(self.session.display, rect))

    def settled(self, read):
        """What read() gives once two readings in a row agree."""
        last = None

        def agreed():
            nonlocal last
            now, last = last, read()
            return now == last
        wait_for(agreed, 10, "the screen to settle")
        return last

    def exit_status(self, process):
        try:
            return process.wait(30)
        except subprocess.TimeoutExpired:
            self.fail("the program is still running")


class Layout(WindowTest):
    def test_controls_are_placed_with_their_texts(self):
        controls = self.controls()
        self.assertEqual(sorted(controls), [c[1] for c in CONTROLS])
        for name, cid, cls, left, top, width, height, text in CONTROLS:
            with self.subTest(name):
                c = controls[cid]
                self.assertEqual(c["class"].upper(), cls.upper())
                self.assertEqual(c["text"], text)
                self.assertEqual(c["rect"][:2], [left, top])
                self.assertTrue(c["visible"])
                if cls == "Static":
                    self.assert_label_fits_its_text(c, 96)
                    self.assertFalse(c["style"] & WS_TABSTOP)
                elif cls == "Edit":
                    self.assertEqual(c["rect"][2], width)
                    self.assertAlmostEqual(c["rect"][3], height, delta=2)  # follows the font
                    self.assertTrue(c["style"] & WS_TABSTOP)
                    self.assertGreaterEqual(self.call(f"limit {cid}")["limit"], 2**31 - 2)
                else:
                    self.assertEqual(c["rect"][2:], [width, height])
                    self.assertTrue(c["style"] & WS_TABSTOP)
                    self.assertEqual(c["style"] & BS_TYPEMASK, BS_PUSHBUTTON)  # never default

    def test_frame(self):
        form = self.call("form")
        window = EXPECTED["window"]
        self.assertEqual((form["class"], form["text"]), (window["class"], window["title"]))
        self.assertEqual(tuple(form["client"]), CLIENT)
        style = form["style"]
        for flag, name in ((WS_CAPTION, "WS_CAPTION"), (WS_THICKFRAME, "WS_THICKFRAME"),
                           (WS_SYSMENU, "WS_SYSMENU"), (WS_MINIMIZEBOX, "WS_MINIMIZEBOX"),
                           (WS_MAXIMIZEBOX, "WS_MAXIMIZEBOX")):
            self.assertEqual(style & flag, flag, name)
        self.assertFalse(style & (WS_VSCROLL | WS_HSCROLL))

    def test_later_labels_lie_over_earlier_ones(self):
        order = self.call("zorder")  # top first
        self.assertEqual(order, [ID[name] for name in layout_z_order(UI_FILE)])
        self.assertLess(order.index(LABEL9), order.index(LABEL8))

    def test_icons(self):
        # The window's big and small icons are the 32 and 16 pixel images of the program's
        # icon, as the desktop gets them. (Wine 8 answers WM_GETICON from another process
        # with no icon, so the driver's reading is checked only where it has one.)
        form = self.session.window_id("Form1")

        def two_icons():
            icons = window_icons(self.session.display, form)
            return icons if len(icons) == 2 else None
        try:
            shown = wait_for(two_icons, 10, "the window's two icons")
        except AssertionError:
            shown = window_icons(self.session.display, form)
        self.assertEqual(sorted(shown), [(16, 16), (32, 32)])
        for size in (16, 32):
            with self.subTest(size=size):
                expected = ICON[size]
                self.assertEqual(len(shown[(size, size)]), len(expected))
                # Fully transparent pixels may have any colour.
                differing = [i for i, (a, b) in enumerate(zip(shown[(size, size)], expected))
                             if a != b and (a >> 24 or b >> 24)]
                self.assertEqual(differing, [])
        icons = self.call("icons")
        for which, size in (("big", 32), ("small", 16)):
            if icons[which] and "width" in icons[which]:
                self.assertEqual((icons[which]["width"], icons[which]["height"]), (size, size))
                self.assertEqual(icons[which]["bits"], 32)

    def test_resizing_and_maximising_move_nothing(self):
        def places():  # in the client area, which itself may move
            return {cid: c["rect"] for cid, c in self.controls().items()}
        before = places()
        frame = self.call("form")["window"]
        self.call(f"resize {frame[2] + 150} {frame[3] + 120}")
        wait_for(lambda: self.call("form")["window"][2] == frame[2] + 150, 10, "the new size")
        self.assertEqual(places(), before)
        self.call("show 3")  # SW_MAXIMIZE
        wait_for(lambda: self.call("form")["window"][2] > frame[2] + 150, 10, "maximised")
        self.assertEqual(places(), before)
        self.call(f"show {SW_RESTORE}")

    def test_a_change_of_density_scales_form_controls_and_fonts(self):
        # What Windows sends when the window moves to a screen of 144 DPI: the form takes the
        # suggested rectangle, the controls their places and sizes for it, the fonts grow.
        at96, form = self.controls(), self.call("form")
        x, y, width, height = form["window"]
        suggested = (x, y, x + width * 3 // 2, y + height * 3 // 2)
        self.call("dpi-changed 144 " + " ".join(map(str, suggested)))
        self.assertEqual(self.call("form")["window"],
                         [x, y, suggested[2] - x, suggested[3] - y])
        # Labels measure their text in the new font, as a program started at 144 DPI does.
        self.assert_laid_out_at_144(self.controls(), at96, delta=1)
        self.call("dpi-changed 96 " + " ".join(map(str, (x, y, x + width, y + height))))
        self.assertEqual(self.controls(), at96)

    def test_manifest_and_icon_resources(self):
        resources = self.call("resources " + os.path.abspath(PROGRAM).replace("/", "\\"))
        manifest = resources["manifest"]
        self.assertRegex(manifest, r'name="Microsoft\.Windows\.Common-Controls"\s+'
                         r'version="6\.0\.0\.0"')
        self.assertIn("<dpiAware", manifest)
        self.assertIn("<dpiAwareness", manifest)
        self.assertIn('level="asInvoker"', manifest)
        self.assertEqual(sorted(map(tuple, resources["icons"])),
                         [(n, n, 32) for n in (16, 32, 48, 64, 128, 256)])

    def test_accessible_names_and_descriptions_are_the_layouts(self):
        # What a screen reader reads through Active Accessibility: each edit box named as the
        # layout names it, Button1 described; the rest (an edit box's role) is the standard
        # object's.
        accessible = [c for c in LAYOUT.controls
                      if c.accessible_name or c.accessible_description]
        self.assertTrue(accessible)
        ROLE_SYSTEM_TEXT = 42
        for control in accessible:
            with self.subTest(control.name):
                got = self.call(f"accessible {ID[control.name]}")
                if control.accessible_name:
                    self.assertEqual((got["name"], got["name_hr"]), (control.accessible_name, 0))
                if control.accessible_description:
                    self.assertEqual((got["description"], got["description_hr"]),
                                     (control.accessible_description, 0))
        for name in ("Edit1", "Edit2", "Edit3"):
            self.assertEqual(self.call(f"accessible {ID[name]}")["role"], ROLE_SYSTEM_TEXT)

    def test_focus_starts_in_edit1(self):
        wait_for(lambda: self.focus() == EDIT1, 10, "the focus in Edit1")

    def test_started_minimised_the_focus_comes_with_the_restore(self):
        self.stop(self.process)
        # start.exe waits for the program; the program itself is ended through its window.
        starter = subprocess.Popen(
            [DESKTOP.wine_binary(), "start", "/min", "/wait", "/unix", os.path.abspath(PROGRAM)],
            env=self.session.env, stdin=subprocess.DEVNULL, stdout=DESKTOP.log,
            stderr=DESKTOP.log)
        self.addCleanup(self.stop, starter)
        self.addCleanup(lambda: self.driver("close"))
        self.call("wait-form 60000")
        wait_for(lambda: self.call("form")["style"] & WS_MINIMIZE, 10, "Form1 minimised")
        time.sleep(0.5)  # for anything that would still set the focus
        self.assertFalse(self.call("focus")["in_form"], "no focus in a control no one sees")
        self.call(f"show {SW_RESTORE}")
        wait_for(lambda: self.focus() == EDIT1, 10, "the focus in Edit1 once restored")


class Presses(WindowTest):
    def test_press_and_press_again(self):
        initial = self.controls()[LABEL8]["rect"]
        label9 = self.controls()[LABEL9]["screen"]
        label9_text = self.drawn(label9)
        # Label8's rows at the client area's right edge: its last columns, the frame and the
        # screen beyond the window; `edge` is the first column outside the client area.
        form = self.call("form")
        client, window = form["client"], form["window"]
        top, height = self.controls()[LABEL8]["screen"][1::2]
        edge = 16
        strip = (client[0] + client[2] - edge, top, edge + window[0] + window[2] - client[0]
                 - client[2] + 8, height)
        unpressed = self.pixels(strip)
        self.assertTrue(label9_text, "Label9's text on screen")
        for edit, text in ((EDIT1, "20"), (EDIT2, "30"), (EDIT3, "5")):
            self.type_into(edit, text)
        self.press()
        result = "label8" + angles((24, 36), (64, 66))
        self.wait_label8(result)
        self.press()
        self.wait_label8(result + result[len("label8"):])
        # Label8 grows to the right with its text and stays under Label9; both stay visible.
        controls = self.controls()
        label8 = controls[LABEL8]
        self.assertEqual(label8["rect"][:2], initial[:2])
        # "label8" and 32 angles, trailing blank included, in the message font.
        self.assert_label_fits_its_text(label8, 96)
        self.assertGreater(label8["rect"][0] + label8["rect"][2], CLIENT[2])
        self.assertTrue(overlaps(label8["rect"], controls[LABEL9]["rect"]))
        self.assertTrue(label8["visible"] and controls[LABEL9]["visible"])
        order = self.call("zorder")
        self.assertLess(order.index(LABEL9), order.index(LABEL8))
        # On screen: Label8's text shows through Label9, which has no background, and Label9's
        # text is drawn over it.
        both = self.drawn(label9)
        self.assertGreater(len(both), len(label9_text), "Label8 shows through Label9")
        self.assertLessEqual(label9_text, both, "Label9's text over Label8's")
        self.assertEqual([self.text(e) for e in (EDIT1, EDIT2, EDIT3)], ["20", "30", "5"])
        # On screen, Label8 is cut off at the client area's right edge: nothing of it beside
        # the window, and its ink in the last columns before the edge (which of them depends on
        # where the font's glyphs fall; that a glyph is drawn up to the edge is checked below).
        pressed = self.pixels(strip)
        self.assertEqual({p: c for p, c in pressed.items() if p[0] >= edge},
                         {p: c for p, c in unpressed.items() if p[0] >= edge})
        face = max(set(unpressed.values()), key=list(unpressed.values()).count)
        self.assertTrue({x for (x, _), c in pressed.items() if c != face and x < edge},
                        "Label8's ink in the last columns")

        # Widened and drawn anew, the window shows the same pixels up to the old edge and more
        # of the text beyond it. With its edge moved to a column that runs through a glyph, it
        # shows that glyph's part up to the edge: the text is drawn up to the edge, not
        # stopped at the last whole character before it.
        def redrawn(width):
            self.call(f"resize {width} {window[3]}")
            wait_for(lambda: self.call("form")["window"][2] == width, 10, "the new size")
            self.call("show 6")  # SW_MINIMIZE, then restored: everything is painted again
            wait_for(lambda: self.call("form")["style"] & WS_MINIMIZE, 10, "Form1 minimised")
            self.call(f"show {SW_RESTORE}")
            wait_for(lambda: not self.call("form")["style"] & WS_MINIMIZE, 10, "restored")
            self.session.window_id("Form1")
            return self.pixels(strip)

        def before(pixels, x):
            return {p: c for p, c in pixels.items() if p[0] < x}
        widened = redrawn(window[2] + 40)
        self.assertEqual(before(widened, edge), before(pressed, edge))

        def inked(x):
            return {y for (column, y), c in widened.items() if column == x and c != face}
        across = [x for x in range(1, strip[2]) if inked(x - 1) & inked(x)]
        self.assertTrue(across and across[-1] >= edge, "Label8's text beyond the old edge")
        cut = across[-1]
        self.assertEqual(before(redrawn(window[2] - edge + cut), cut), before(widened, cut))
        self.call(f"resize {window[2]} {window[3]}")

    def test_overflow_after_angles_1_to_84(self):
        for edit, text in ((EDIT1, "1e155"), (EDIT2, "1e306"), (EDIT3, "1e307")):
            self.call(f"set-text {edit} {text}")
        self.press()
        dialog = self.dialog()
        self.assertEqual(self.dialog_lines(dialog), ["Floating point overflow."] + TRAILER)
        self.assertEqual(self.text(LABEL8), "label8" + angles((1, 84)))
        self.answer("OK", dialog)
        self.call("dialog-gone 20000")
        self.assertEqual(self.text(LABEL8), "label8" + angles((1, 84)))
        self.assertIsNone(self.process.poll())


    def test_a_press_is_announced_with_what_it_found(self):
        # What a press appended to Label8, or that none passes, reaches a screen reader on its
        # own, apart from Label8's whole text: as UI Automation's notification where the system
        # has the event, and otherwise, as also with uiautomationcore missing, as the live-region
        # change of a label inside Label8 that is named by the words. Wine 10's notification
        # takes the call and delivers it to no one, so there the words are read from Wine's own
        # record of the call.
        presses = (  # H, what Label8 gets, what is heard
            ("5", angles((24, 36), (64, 66)), angles((24, 36), (64, 66))[1:]),
            ("0.001", "", "No launch angle passes"),
            ("", "", None),  # an error before any angle: its dialog speaks for the press
        )
        uia = self.call("uia")
        log_path = os.path.join(DESKTOP.logs, "e2e_win32.log")
        overrides = self.session.env["WINEDLLOVERRIDES"]
        for missing in (False, True):
            with self.subTest(uiautomationcore="missing" if missing else "as the system has it"):
                self.stop(self.process)
                self.process = self.start(env={
                    "WINEDEBUG": "-all,+uiautomation",
                    "WINEDLLOVERRIDES": overrides + (";uiautomationcore=d" if missing else "")})
                notifies = uia["notification_event"] and not missing
                label8 = self.text(LABEL8)
                for h, appended, words in presses:
                    self.call("announced 0")
                    DESKTOP.log.flush()
                    start = os.path.getsize(log_path)

                    def notified():
                        with open(log_path, "rb") as f:
                            f.seek(start)
                            return NOTIFIED.findall(f.read().decode("utf-8", "replace"))
                    for edit, text in ((EDIT1, "20"), (EDIT2, "30"), (EDIT3, h)):
                        self.call(f"set-text {edit} {text}")
                    self.press()
                    if words is None:
                        dialog = self.dialog()
                        self.answer("OK", dialog)
                        self.call("dialog-gone 20000")
                    else:
                        label8 += appended
                        self.wait_label8(label8)
                    if notifies and words:
                        self.assertEqual(wait_for(notified, 20, "the notification"), [words])
                        self.assertEqual(self.call("announced 0"), [])
                    else:
                        heard = self.call(f"announced {20000 if words else 2000}")
                        self.assertEqual([(e["name"], e["parent_id"]) for e in heard],
                                         [(words, LABEL8)] if words else [])
                        # A polite live region to UI Automation, where the system can carry
                        # IAccessibleEx between processes (Wine 8 cannot).
                        if uia["accessible_ex_between_processes"]:
                            self.assertEqual([(e["live"], e["live_hr"]) for e in heard],
                                             [(POLITE, 0)] * len(heard))
                        self.assertEqual(notified(), [])

    def test_field_texts_reach_the_conversion_as_utf8(self):
        # Field texts as UTF-16 code units; an unpaired surrogate becomes "?", as in the Linux
        # program.
        rows = (
            (["32", "30"], ["33", "30", "43c"], '"30\u043c" is an invalid float.'),
            (["32", "d800", "30", "dc00"], ["33", "30"], '"2?0?" is an invalid float.'),
            (["32", "30", "d83d", "de00"], ["33", "30"], '"20\U0001f600" is an invalid float.'),
        )
        for edit1, edit2, message in rows:
            with self.subTest(message):
                self.call(f"set-utf16 {EDIT1} {' '.join(edit1)}")
                self.call(f"set-utf16 {EDIT2} {' '.join(edit2)}")
                self.call(f"set-text {EDIT3} 5")
                self.press()
                dialog = self.dialog()
                self.assertEqual(self.dialog_lines(dialog), [message] + TRAILER)
                self.answer("OK", dialog)
                self.call("dialog-gone 20000")


class ErrorDialog(WindowTest):
    themed = True  # a new prefix has Wine's light visual style on

    def test_empty_press_shows_the_dialog(self):
        self.press()
        dialog = self.dialog()
        self.assertEqual(dialog["title"], "trajectory")
        self.assertEqual(self.dialog_lines(dialog), ['"" is an invalid float.'] + TRAILER)
        icons = [c for c in dialog["controls"] if c["class"].upper() == "STATIC"
                 and c["style"] & SS_TYPEMASK == SS_ICON]
        self.assertTrue(icons and icons[0].get("icon"), "an icon in the dialog")
        buttons = self.dialog_buttons(dialog)
        self.assertEqual([(b["id"], b["text"]) for b in buttons],
                         [(IDOK, "&OK"), (IDCANCEL, "Cancel")])
        ok, cancel = (b["screen"] for b in buttons)
        self.assertLess((ok[1], ok[0]), (cancel[1], cancel[0]))  # OK first in reading order
        self.assertEqual(dialog["defid"], IDOK)
        self.assertEqual(buttons[0]["style"] & BS_TYPEMASK, BS_DEFPUSHBUTTON)
        self.assertEqual(buttons[1]["style"] & BS_TYPEMASK, BS_PUSHBUTTON)
        # Owned by Form1 and modal: Form1 takes no input while it is open.
        self.assertTrue(dialog["owner_is_form"])
        self.assertFalse(dialog["form_enabled"])
        # The task dialog where visual styles are on, else the program's own.
        own = any(c["id"] == IDC_ERROR_TEXT for c in dialog["controls"])
        self.assertEqual(own, not self.themed)

    def test_ok_returns_to_an_unchanged_window(self):
        self.call(f"set-text {EDIT2} 30")
        before = self.controls()
        self.press()
        self.answer("OK", self.dialog())
        self.call("dialog-gone 20000")
        self.assertIsNone(self.process.poll())
        self.assertEqual(self.controls(), before)

    def test_the_users_text_cannot_reorder_the_fixed_words(self):
        # A right-to-left override typed into a field stays inside the quotes: the line starts
        # left to right, and the text is embedded left to right with as many marks as close
        # what it left open. The fixed lines are never shortened, however long the message.
        self.call(f"set-utf16 {EDIT1} 202e 61 62 63")
        self.press()
        dialog = self.dialog()
        self.assertEqual(self.dialog_lines(dialog),
                         ['\u200e"\u202a\u202eabc\u202c\u202c" is an invalid float.'] + TRAILER)
        self.answer("OK", dialog)
        self.call("dialog-gone 20000")
        self.call(f"set-text {EDIT1} {'7' * 3000}x")
        self.press()
        dialog = self.dialog()
        shown = self.dialog_lines(dialog)
        self.assertIn("\u2026", shown[0])  # the message is shortened...
        self.assertEqual(shown[1:], TRAILER)  # ...the lines after it never
        self.answer("OK", dialog)
        self.call("dialog-gone 20000")

    def test_keyboard(self):
        # The dialog's cases of tests/keyboard.json. A case that leaves the program running
        # with its form leaves it to the next; after one that ended it, or failed, the next
        # starts it anew.
        running = True
        for case in DIALOG_KEYS:
            with self.subTest(case["case"]):
                if not running:
                    self.stop(self.process)
                    self.process = self.start()
                running = False
                for edit, text in zip((EDIT1, EDIT2, EDIT3), case["fields"]):
                    self.call(f"set-text {edit} {text}")
                before = self.controls()
                self.press()
                self.dialog()
                self.wait_focus(IDOK)
                for step in case["keys"]:
                    self.session.key(xdotool_key(step["key"]))
                    if "focus" in step:
                        self.wait_focus(DIALOG_BUTTON[step["focus"]])
                if case["then"] == "open":
                    time.sleep(0.5)  # longer than a button's mnemonic takes to click it
                    self.call("dialog 1000")
                    self.assertIsNone(self.process.poll())
                    self.call(f"dialog-click {IDOK}")
                    self.call("dialog-gone 20000")
                elif case["then"] == "closed":
                    self.call("dialog-gone 20000")
                    self.assertIsNone(self.process.poll())
                    self.assertEqual(self.controls(), before)
                else:
                    self.assertEqual(self.exit_status(self.process), 0)
                    continue
                running = True

    def test_a_renamed_program_has_its_name_as_title_and_variable(self):
        # "calc.v2.exe": the title "calc.v2", and the log's variable calc.v2_debuglog.
        self.stop(self.process)
        folder = os.path.join(self.session.desktop.logs, "renamed")
        os.makedirs(folder, exist_ok=True)
        renamed = os.path.join(folder, "calc.v2.exe")
        shutil.copyfile(PROGRAM, renamed)
        log = os.path.join(folder, "calc.log")
        if os.path.exists(log):
            os.remove(log)
        # Wine passes no Unix variable with a dot in its name on: cmd sets it, then starts the
        # program (a folder without blanks, so that nothing needs quoting).
        self.assertNotIn(" ", folder)
        self.process = subprocess.Popen(
            [DESKTOP.wine_binary(), "cmd", "/c", "set",
             "calc.v2_debuglog=Z:" + log.replace("/", "\\") + "&&calc.v2.exe"],
            env=self.session.env, cwd=folder, stdin=subprocess.DEVNULL, stdout=DESKTOP.log,
            stderr=DESKTOP.log)
        process = self.process

        def close():  # through its window; cmd ends with it
            self.driver("close")
            wait_for(lambda: "error" in self.driver("wait-form 0"), 30, "calc.v2 to end")
            self.exit_status(process)
        self.addCleanup(self.stop, process)
        self.addCleanup(close)
        self.call("wait-form 60000")
        self.session.window_id("Form1")
        self.press()
        dialog = self.dialog(title="calc.v2")
        self.assertEqual(dialog["title"], "calc.v2")
        with open(log, "rb") as f:
            self.assertEqual(f.read().decode("utf-8").splitlines()[0],
                             'TApplication.HandleException "" is an invalid float')
        self.answer("OK", dialog)
        self.call("dialog-gone 20000")

    def test_direction_marks_are_drawn_as_nothing(self):
        # On screen, the message line for "\u202eabc" has the ink of the one for "cba": no mark
        # is drawn as a box (a font may still give a mark some blank room). The fixed lines are
        # the same pixels as for "abc".
        drawn = {}
        for name, units in (("override", "202e 61 62 63"), ("cba", "63 62 61"),
                            ("abc", "61 62 63")):
            self.call(f"set-utf16 {EDIT1} {units}")
            self.press()
            dialog = self.dialog()
            [text] = [c["screen"] for c in dialog["controls"]
                      if c["class"].upper() == "STATIC" and c["text"]]
            drawn[name] = (text, self.drawn(text))
            self.answer("OK", dialog)
            self.call("dialog-gone 20000")
        (_, override), (_, abc) = drawn["override"], drawn["abc"]
        # The message line: the rows with ink from the first one on, up to the first blank row.
        rows = {y for _, y in abc}
        self.assertTrue(rows, "the dialog's text on screen")
        line = min(rows)
        while line in rows:
            line += 1

        def ink(pixels):
            """How many of the message line's pixels are dark."""
            return sum(1 for _, y in pixels if y < line)

        def fixed(pixels):  # relative to the text's rectangle, as read
            return {(x, y) for x, y in pixels if y >= line}
        # The same glyphs, perhaps a fraction of a pixel apart: a box would add a score of
        # pixels, its outline.
        self.assertTrue(ink(override), "the message on screen")
        self.assertAlmostEqual(ink(override), ink(drawn["cba"][1]), delta=4)
        self.assertTrue(fixed(override), "the fixed lines on screen")
        self.assertEqual(fixed(override), fixed(abc))

    def test_no_press_runs_while_the_dialog_is_open(self):
        # A click posted to Button1 while the dialog is up, as an accessibility action would
        # make it: the dialog's own message loop delivers it, and the press must not run.
        self.press()
        dialog = self.dialog()
        for edit, text in ((EDIT1, "20"), (EDIT2, "30"), (EDIT3, "5")):
            self.call(f"set-text {edit} {text}")
        self.call(f"click {BUTTON1}")
        time.sleep(1)  # for the posted click to arrive
        self.assertEqual(self.text(LABEL8), "label8")
        self.answer("OK", dialog)
        self.call("dialog-gone 20000")
        time.sleep(1)
        self.assertEqual(self.text(LABEL8), "label8")

    def test_diagnostic_log_gets_the_error_before_its_dialog(self):
        # Asked for by the option (Z: is the Unix root under Wine): the record, with the
        # message escaped ("\\" for a backslash), is written before the dialog opens.
        folder = os.path.join(self.session.desktop.logs, "debug-log")
        os.makedirs(folder, exist_ok=True)
        log = os.path.join(folder, "trajectory.log")
        if os.path.exists(log):
            os.remove(log)
        self.stop(self.process)
        self.process = self.start(args=("--debug-log=Z:" + log.replace("/", "\\"),))
        self.call(f"set-text {EDIT1} 2\\x")
        self.press()
        dialog = self.dialog()
        with open(log, "rb") as f:
            first = f.read().decode("utf-8").splitlines()[0]
        self.assertEqual(first, 'TApplication.HandleException "2\\\\x" is an invalid float')
        self.answer("OK", dialog)
        self.call("dialog-gone 20000")

    def test_cancel_and_close_box_end_the_program(self):
        for how in ("Cancel", "close box"):
            with self.subTest(how):
                process = self.process if how == "Cancel" else self.start()
                self.press()
                self.answer(how, self.dialog())
                self.assertEqual(self.exit_status(process), 0)

    def test_closing_form1_ends_the_program(self):
        # Before any press, and after one whose words went to the announcement's label: typed
        # and pressed with real input and closed by the close box, and with the texts set, the
        # press posted and a WM_CLOSE posted as soon as Label8 shows the result, while a reader
        # is still reading the announcement from the program.
        cases = (  # Edit1 to Edit3, pressed, by real input or posted messages
            (("20", "", ""), False, "real input"),
            (("20", "30", "5"), True, "real input"),
            (("20", "30", "5"), True, "messages"),
        )
        for texts, pressed, how in cases:
            with self.subTest(texts=texts, pressed=pressed, how=how):
                process = self.process if not pressed else self.start()
                for edit, text in zip((EDIT1, EDIT2, EDIT3), texts):
                    if text and how == "real input":
                        self.type_into(edit, text)
                    elif text:
                        self.call(f"set-text {edit} {text}")
                if pressed and how == "real input":
                    self.press()
                elif pressed:
                    self.call(f"click {BUTTON1}")
                if pressed:
                    self.wait_label8("label8" + angles((24, 36), (64, 66)))
                if how == "real input":
                    close_window(self.session.display, self.session.window_id("Form1"))
                else:
                    self.call("close")
                self.assertEqual(self.exit_status(process), 0)


class ClassicErrorDialog(ErrorDialog):
    """Every error dialog test again with visual styles off, where the program shows its own
    dialog. Programs read the setting as they start, so this runs alone and sets it back."""
    themed = False

    @classmethod
    def setUpClass(cls):
        query = DESKTOP.reg("query", THEME_KEY, "/v", "ThemeActive")
        found = re.search(r"ThemeActive\s+REG_SZ\s+(\S*)", query.stdout)
        cls.saved_theme = found.group(1) if found else None
        cls.set_theme("0")
        try:
            super().setUpClass()
        except BaseException:
            cls.set_theme(cls.saved_theme)
            raise

    @classmethod
    def tearDownClass(cls):
        try:
            super().tearDownClass()
        finally:
            cls.set_theme(cls.saved_theme)

    @staticmethod
    def set_theme(value):
        if value is None:
            args = ("delete", THEME_KEY, "/v", "ThemeActive", "/f")
        else:
            args = ("add", THEME_KEY, "/v", "ThemeActive", "/t", "REG_SZ", "/d", value, "/f")
        result = DESKTOP.reg(*args)
        if result.returncode != 0:
            raise RuntimeError(f"wine reg {' '.join(args)}: {result.stdout}{result.stderr}")


class Keyboard(WindowTest):
    """The form's cases of tests/keyboard.json, each in a fresh window."""

    def tab_to(self, control):
        self.wait_focus(EDIT1)
        for _ in range(TAB_ORDER.index(control)):
            self.session.key("Tab")
        self.wait_focus(control)

    def run_case(self, case):
        fields = case.get("fields", ["", "", ""])
        for edit, text in zip((EDIT1, EDIT2, EDIT3), fields):
            if text:
                self.call(f"set-text {edit} {text}")
        # The pointer resting on a label takes nothing from the keyboard.
        self.session.pointer_over(self.controls()[LABEL9]["screen"])
        focus = ID[case["at"]]
        self.tab_to(focus)
        for step in case["keys"]:
            self.session.key(xdotool_key(step["key"]))
            focus = ID[step["focus"]] if "focus" in step else focus
            self.wait_focus(focus)
            if step.get("selected"):
                length = len(self.text(focus))
                self.assertEqual(self.call(f"selection {focus}"),
                                 {"start": 0, "end": length, "length": length})
        expected = "label8" + angles(*case["appended"])
        if case["appended"]:
            self.wait_label8(expected)
        else:
            # The Tab after the keys moves the focus in Form1 only once they have been handled,
            # and only if no modal dialog came up meanwhile.
            self.session.key("Tab")
            self.wait_focus(TAB_ORDER[(TAB_ORDER.index(focus) + 1) % len(TAB_ORDER)])
        self.no_dialog(200)
        self.assertEqual(self.text(LABEL8), expected)
        self.assertEqual([self.text(e) for e in (EDIT1, EDIT2, EDIT3)], fields)
        self.assertIsNone(self.process.poll())

    def test_cases(self):
        for number, case in enumerate(FORM_KEYS):
            with self.subTest(case["case"], at=case["at"]):
                if number:
                    self.stop(self.process)
                    self.process = self.start()
                self.run_case(case)


class TypedTexts(WindowTest):
    """The rows that the Linux program's end-to-end test runs too, typed with real keys."""
    locale = None

    def setUp(self):
        pass  # one program for each row

    def test_rows(self):
        for row in TYPED_TEXTS:
            with self.subTest(fields=row["fields"]):
                process = self.start(self.locale)
                for edit, text in zip((EDIT1, EDIT2, EDIT3), row["fields"]):
                    self.type_into(edit, text)
                self.press()
                expected = "label8" + angles(*row["angles"])
                if row["dialog"] is None:
                    self.wait_label8(expected)
                else:
                    dialog = self.dialog()
                    self.assertEqual(self.dialog_lines(dialog), [row["dialog"]] + TRAILER)
                    self.assertEqual(self.text(LABEL8), expected)
                    self.answer("Cancel", dialog)
                    self.assertEqual(self.exit_status(process), 0)
                self.stop(process)


class GermanLocale(WindowTest):
    """Under a German user locale the decimal separator is the comma."""

    def setUp(self):
        self.process = self.start("de_DE.UTF-8")

    def test_decimal_comma(self):
        for edit, text in ((EDIT1, "20,5"), (EDIT2, "30"), (EDIT3, "5")):
            self.type_into(edit, text)
        self.press()
        result = "label8" + angles((23, 34), (66, 67))
        self.wait_label8(result)
        self.type_into(EDIT1, "20.5")
        self.press()
        dialog = self.dialog()
        self.assertEqual(self.dialog_lines(dialog), ['"20.5" is an invalid float.'] + TRAILER)
        self.answer("OK", dialog)
        self.call("dialog-gone 20000")
        self.assertEqual(self.text(LABEL8), result)


class HighDensity(WindowTest):
    """At 144 DPI everything is laid out 1.5 times as large, and nothing new overlaps."""

    def reopen_session(self):
        cls = type(self)
        cls.session = DESKTOP.session()
        cls.driver = self.driver = cls.session.driver

    def test_layout_scales_by_one_and_a_half(self):
        at96 = self.controls()
        self.stop(self.process)
        # The session at 144 DPI starts the prefix's Wine anew, and so does its end, which
        # ends every Wine process: the class's session is closed before and made again after.
        self.addCleanup(self.reopen_session)
        type(self).session.close()
        dense = DESKTOP.session(log_pixels=144)
        self.addCleanup(dense.close)
        self.driver = dense.driver
        self.addCleanup(self.stop, dense.start(PROGRAM))
        form = self.call("form")
        self.assertEqual((form["screen_dpi"], form["dpi"]), (144, 144))
        self.assertAlmostEqual(form["client"][2], CLIENT[2] * 1.5, delta=2)
        self.assertAlmostEqual(form["client"][3], CLIENT[3] * 1.5, delta=2)
        at144 = self.controls()
        self.assert_laid_out_at_144(at144, at96, delta=2)

        def overlapping(controls, dpi):
            # What shows of each control: of a label its text without the trailing blanks,
            # which draw nothing and may reach a neighbour by a pixel more or less as the
            # font's widths round at each density.
            shown = {cid: c["rect"] for cid, c in controls.items()}
            for cid, c in controls.items():
                if c["class"].upper() == "STATIC":
                    width = self.measure(dpi, c["text"].rstrip(" "))["size"][0]
                    shown[cid] = [*c["rect"][:2], width, c["rect"][3]]
            return {(a, b) for a in shown for b in shown
                    if a < b and overlaps(shown[a], shown[b])}
        self.assertLessEqual(overlapping(at144, 144), overlapping(at96, 96))


def main():
    global PROGRAM, DESKTOP, TYPED_TEXTS
    PROGRAM, driver, typed = sys.argv[1:4]
    del sys.argv[1:4]
    with open(typed, encoding="utf-8") as f:
        TYPED_TEXTS = json.load(f)["rows"]
    started = time.monotonic()
    DESKTOP = Desktop(driver)
    if DESKTOP.creation_seconds:
        print(f"e2e_win32: made a Wine prefix in {DESKTOP.creation_seconds:.1f} s",
              file=sys.stderr)
    try:
        result = unittest.main(verbosity=2, exit=False).result
    finally:
        DESKTOP.close()
    print(f"e2e_win32: {time.monotonic() - started:.1f} s in all", file=sys.stderr)
    sys.exit(0 if result.wasSuccessful() else 1)


if __name__ == "__main__":
    main()
