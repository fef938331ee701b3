# SPDX-License-Identifier: MIT
"""Turns the window's layout (resources/Unit1.ui) into what the Windows program and the web page
are built from.

    ui_layout.py Unit1.ui --header Unit1Layout.h
    ui_layout.py Unit1.ui --page page.html --template page.html.in --icon icon.svg

The layout is read once (read_layout) and each output asked for is written from it:

--header: the C++ header Unit1Layout.h, for the window layers that uic does not build (the
    Windows program, the page). In namespace trajectory::layout it declares the form's caption
    and client rectangle (`Form`), the array `Controls` in creation order (kind, control ID:
    101 + the index, position, size, initial text, accessible name and description), each
    control's ID by name (`ids::Button1`), the Z order (`ZOrder`, indices into `Controls` from
    the top) and the layout's connections (`Connections`: the sender's ID and name, the event,
    the name of the form's handler).
--page: the web page's markup, the template (--template) with the form's caption (for
    "@CAPTION@", and its language attribute for "@CAPTION_LANG@"), its name ("@FORM@"), its
    size ("@FORM_WIDTH@", "@FORM_HEIGHT@"), its controls ("@CONTROLS@") and the application
    icon (--icon) as a data address ("@ICON@") filled in. The controls are absolutely placed
    elements in creation order, so that later labels are drawn over earlier ones. A control is
    named by its accessible name in the layout (an edit box without one by the label to its left
    on its row) and described by its accessible description, as on the desktop; a text with
    Latin letters and no Cyrillic one is marked lang="en" (the page is Russian).

Anything in the layout that an output cannot say (another widget class, a missing geometry, a
connection to anything but the form, tab stops that name no control) stops the build: the error
is reported with the layout's path and nothing is written.
"""

import argparse
import base64
import collections
import os
import sys
import xml.etree.ElementTree as ET

KINDS = {"TLabel": "Label", "TEdit": "Edit", "QLineEdit": "Edit", "QPushButton": "Button"}
EVENTS = {"clicked()": "Clicked"}
FIRST_ID = 101  # never IDOK (1) or IDCANCEL (2), which the dialog manager sends for Enter/Escape

# A control of the form: kind ("Label", "Edit", "Button"), name, (x, y, width, height), initial
# text, place in the tab order (-1 outside it) and its accessible name and description ("" where
# the layout gives none).
Control = collections.namedtuple(
    "Control", "kind name rect text tab accessible_name accessible_description")
# A control's event bound to the form's handler of that name.
Connection = collections.namedtuple("Connection", "sender event handler")
# The form: its name, caption, client rectangle (x, y, width, height), controls in creation
# order and connections.
Layout = collections.namedtuple("Layout", "name caption client controls connections")


class LayoutError(Exception):
    pass


def find_property(widget, name):
    for prop in widget.findall("property"):
        if prop.get("name") == name:
            return prop
    return None


def rect_of(widget):
    prop = find_property(widget, "geometry")
    rect = prop.find("rect") if prop is not None else None
    if rect is None:
        raise LayoutError("%s has no geometry" % widget.get("name"))
    return tuple(int(rect.findtext(k)) for k in ("x", "y", "width", "height"))


def string_property(widget, name):
    prop = find_property(widget, name)
    if prop is None:
        return ""
    value = prop.find("string")
    if value is None:
        raise LayoutError("%s: property %s is not a string" % (widget.get("name"), name))
    return value.text or ""


def read_controls(form, tab_stops):
    controls = []
    for widget in form.findall("widget"):
        cls, name = widget.get("class"), widget.get("name")
        if cls not in KINDS:
            raise LayoutError("%s: widget class %s has no Windows counterpart" % (name, cls))
        kind = KINDS[cls]
        tab = tab_stops.index(name) if name in tab_stops else -1
        if kind != "Label" and tab < 0:
            raise LayoutError("%s takes the focus but is not in the tab order" % name)
        controls.append(Control(kind, name, rect_of(widget), string_property(widget, "text"), tab,
                                string_property(widget, "accessibleName"),
                                string_property(widget, "accessibleDescription")))
    unknown = set(tab_stops) - {c.name for c in controls}
    if unknown:
        raise LayoutError("tab stops name no control: %s" % ", ".join(sorted(unknown)))
    return controls


def read_connections(root, form_name, controls):
    """The layout's connections: each a control's signal bound to a slot of the form."""
    names = {c.name for c in controls}
    connections = []
    for connection in root.findall("connections/connection"):
        sender, signal, receiver, slot = (connection.findtext(k) for k in
                                          ("sender", "signal", "receiver", "slot"))
        if sender not in names:
            raise LayoutError("a connection from %s, which is no control" % sender)
        if receiver != form_name:
            raise LayoutError("%s: a connection to %s, not to the form" % (sender, receiver))
        if signal not in EVENTS:
            raise LayoutError("%s: signal %s has no Windows counterpart" % (sender, signal))
        if not slot or not slot.endswith("()") or not slot[:-2].isidentifier():
            raise LayoutError("%s: slot %s is no handler's name" % (sender, slot))
        connections.append(Connection(sender, EVENTS[signal], slot[:-2]))
    return connections


def read_layout(path):
    """The form that the layout file at path describes, as a Layout."""
    root = ET.parse(path).getroot()
    form = root.find("widget")
    if form is None:
        raise LayoutError("no form widget")
    x, y, width, height = rect_of(form)
    position = find_property(form, "clientPosition")
    if position is not None:
        point = position.find("point")
        x, y = int(point.findtext("x")), int(point.findtext("y"))
    controls = read_controls(form, [t.text for t in root.findall("tabstops/tabstop")])
    return Layout(form.get("name"), string_property(form, "windowTitle"), (x, y, width, height),
                  controls, read_connections(root, form.get("name"), controls))


def control_ids(controls):
    """Each control's Windows control ID, by name, in creation order."""
    return {c.name: FIRST_ID + index for index, c in enumerate(controls)}


def z_order(controls):
    """Indices into controls from the top of the Z order: the controls that take the focus in
    their tab order, then the labels, later ones over earlier ones."""
    focusable = sorted((c.tab, i) for i, c in enumerate(controls) if c.tab >= 0)
    labels = [i for i in reversed(range(len(controls))) if controls[i].tab < 0]
    return [i for _, i in focusable] + labels


def wide_literal(text):
    """A C++ wide string literal for text; every character outside printable ASCII is escaped."""
    out = ['L"']
    for ch in text:
        code = ord(ch)
        if ch in '"\\':
            out.append("\\" + ch)
        elif 0x20 <= code < 0x7F:
            out.append(ch)
        elif code <= 0xFFFF:
            out.append("\\u%04X" % code)
        else:
            out.append("\\U%08X" % code)
    out.append('"')
    return "".join(out)


def header(source, layout):
    x, y, width, height = layout.client
    lines = [
        "// Generated from %s by tools/ui_layout.py: edit the layout, not this file." % source,
        "#pragma once",
        "",
        "#include <array>",
        "",
        "namespace trajectory::layout {",
        "",
        "enum class TControlKind { Label, Edit, Button };",
        "",
        "struct TControl {",
        "    TControlKind Kind;",
        "    int Id; // GetDlgCtrlID",
        "    int Left, Top, Width, Height; // pixels at 96 DPI, in the client area",
        "    const wchar_t* Text;",
        "    const wchar_t* AccessibleName; // empty where the layout gives none",
        "    const wchar_t* AccessibleDescription;",
        "};",
        "",
        "struct TForm {",
        "    const wchar_t* Caption;",
        "    int Left, Top, Width, Height; // the client area, in screen pixels at 96 DPI",
        "};",
        "",
        "inline constexpr TForm Form = {%s, %d, %d, %d, %d};"
        % (wide_literal(layout.caption), x, y, width, height),
        "",
        "// In creation order.",
        "inline constexpr TControl Controls[] = {",
    ]
    ids = control_ids(layout.controls)
    for c in layout.controls:
        cx, cy, cw, ch = c.rect
        lines.append("    {TControlKind::%s, %d, %d, %d, %d, %d, %s, %s, %s},"
                     % (c.kind, ids[c.name], cx, cy, cw, ch, wide_literal(c.text),
                        wide_literal(c.accessible_name), wide_literal(c.accessible_description)))
    lines += ["};", "", "// Each control's ID, by its name.", "namespace ids {"]
    for name, cid in ids.items():
        lines.append("inline constexpr int %s = %d;" % (name, cid))
    lines += ["} // namespace ids", ""]
    lines += [
        "// The Z order, from the top: the controls that take the focus in their tab order (Tab",
        "// follows the Z order), then the labels, later ones over earlier ones.",
        "inline constexpr int ZOrder[] = {%s};"
        % ", ".join(str(i) for i in z_order(layout.controls)),
        "",
        "enum class TEvent { Clicked };",
        "",
        "// A control's event, bound to the form's handler of that name.",
        "struct TConnection {",
        "    int SenderId;",
        "    const char* Sender; // the control's name, which the page's element has as its id",
        "    TEvent Event;",
        "    const char* Handler;",
        "};",
        "",
        "inline constexpr std::array<TConnection, %d> Connections = {{" % len(layout.connections),
    ]
    for c in layout.connections:
        lines.append('    {%d, "%s", TEvent::%s, "%s"},' % (ids[c.sender], c.sender, c.event,
                                                            c.handler))
    lines += ["}};", "", "} // namespace trajectory::layout", ""]
    return "\n".join(lines)


def html_text(text):
    """Text for an HTML element or a double-quoted attribute; blanks and all else kept as they are."""
    return text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;").replace('"', "&quot;")


def naming_label(edit, controls):
    """The label that names an edit box: the nearest one ending left of it whose row overlaps its row."""
    ex, ey, _, eh = edit.rect
    best = None
    for c in controls:
        x, y, w, h = c.rect
        if c.kind == "Label" and x + w <= ex and y < ey + eh and ey < y + h:
            if best is None or x + w > best[0]:
                best = (x + w, c.name)
    return best[1] if best else None


def language(text):
    """The language a text of the layout is marked with on the page: "en" for a text with Latin
    letters and no Cyrillic one, None (the page's own, Russian) for any other."""
    cyrillic = any("\u0400" <= ch <= "\u04ff" for ch in text)
    latin = any("a" <= ch.lower() <= "z" for ch in text)
    return "en" if latin and not cyrillic else None


def lang_attribute(text):
    return ' lang="%s"' % language(text) if language(text) else ""


def page(source, layout, template, icon):
    _, _, width, height = layout.client
    controls = layout.controls
    focusable = [c for c in controls if c.kind != "Label"]
    # The page's Tab order is its document order, which is the creation order; a layout whose
    # tab stops run otherwise cannot be said without positive tabindex values.
    if focusable != sorted(focusable, key=lambda c: c.tab):
        raise LayoutError("the tab order differs from the creation order")
    lines = ["<!-- Generated from %s by tools/ui_layout.py: edit the layout, not this. -->" % source]
    for c in controls:
        x, y, w, h = c.rect
        place = "left:%dpx;top:%dpx" % (x, y)
        extra = ""
        # The layout's accessible name names the control, as on the desktop; an edit box
        # without one is named by its label (not a <label for>, which would take a click on
        # the label for a click in the box).
        if c.accessible_name:
            extra += ' aria-labelledby="%s-name"' % c.name
        elif c.kind == "Edit" and naming_label(c, controls):
            extra += ' aria-labelledby="%s"' % naming_label(c, controls)
        if c.accessible_description:
            extra += ' aria-describedby="%s-about"' % c.name
        if c.tab == 0:
            extra += " autofocus"
        if c.kind == "Label":
            lines.append('<span id="%s" class="TLabel" style="%s"%s>%s</span>'
                         % (c.name, place, lang_attribute(c.text), html_text(c.text)))
        elif c.kind == "Edit":
            # The browser's own text input: no length limit, no filter, no numeric-only
            # keyboard (it would hide "-" and "e" on some phones), nothing corrected.
            lines.append('<input id="%s" class="TEdit" type="text" style="%s;width:%dpx" value="%s"'
                         ' autocomplete="off" autocorrect="off" autocapitalize="off"'
                         ' spellcheck="false"%s>' % (c.name, place, w, html_text(c.text), extra))
        else:
            lines.append('<button id="%s" class="TButton" type="button" style="%s;width:%dpx;'
                         'height:%dpx"%s%s>%s</button>' % (c.name, place, w, h, extra,
                                                           lang_attribute(c.text),
                                                           html_text(c.text)))
    # The names and descriptions, each marked with its language, read only by assistive
    # technology.
    for c in controls:
        for suffix, text in (("name", c.accessible_name), ("about", c.accessible_description)):
            if text:
                lines.append('<span id="%s-%s" hidden%s>%s</span>'
                             % (c.name, suffix, lang_attribute(text), html_text(text)))
    out = template
    for key, value in (("@CAPTION@", html_text(layout.caption)),
                       ("@CAPTION_LANG@", lang_attribute(layout.caption)), ("@FORM@", layout.name),
                       ("@FORM_WIDTH@", str(width)), ("@FORM_HEIGHT@", str(height)),
                       ("@CONTROLS@", "\n".join(lines)),
                       ("@ICON@", "data:image/svg+xml;base64," + base64.b64encode(icon).decode())):
        if key not in out:
            raise LayoutError("the page template has no %s" % key)
        out = out.replace(key, value)
    return out


def main(argv=None):
    parser = argparse.ArgumentParser(
        prog="ui_layout.py", description="Writes the Windows control table and the web page's "
        "markup from the window's layout.")
    parser.add_argument("layout", help="the layout, resources/Unit1.ui")
    parser.add_argument("--header", metavar="OUTPUT.h", help="write the Windows control table")
    parser.add_argument("--page", metavar="OUTPUT.html", help="write the web page's markup")
    parser.add_argument("--template", metavar="TEMPLATE.html", help="the page's template")
    parser.add_argument("--icon", metavar="ICON.svg", help="the page's icon")
    args = parser.parse_args(argv)
    if args.header is None and args.page is None:
        parser.error("nothing to write: give --header or --page")
    if args.page is not None and (args.template is None or args.icon is None):
        parser.error("--page needs --template and --icon")
    source = os.path.basename(args.layout)
    outputs = []
    try:
        layout = read_layout(args.layout)
        if args.header is not None:
            outputs.append((args.header, "ascii", header(source, layout)))
        if args.page is not None:
            with open(args.template, encoding="utf-8") as template:
                with open(args.icon, "rb") as icon:
                    outputs.append((args.page, "utf-8",
                                    page(source, layout, template.read(), icon.read())))
    except (LayoutError, ET.ParseError, ValueError, AttributeError) as error:
        sys.stderr.write("ui_layout.py: %s: %s\n" % (args.layout, error))
        return 1
    for path, encoding, text in outputs:
        with open(path, "w", encoding=encoding, newline="\n") as out:
            out.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
