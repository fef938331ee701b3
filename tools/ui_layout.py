# SPDX-License-Identifier: MIT
"""Turns the window's layout (resources/Unit1.ui) into the control table of the Windows program.

    ui_layout.py Unit1.ui Unit1Layout.h

The header declares, in namespace trajectory::layout, the form's caption and client rectangle
(`Form`) and the array `Controls` in creation order: kind, control ID (101 + the index), name,
position, size, initial text and tab order (-1 for controls outside the tab order). Anything in
the layout that the table cannot say (another widget class, a missing geometry) stops the build.
"""

import sys
import xml.etree.ElementTree as ET

KINDS = {"TLabel": "Label", "QLineEdit": "Edit", "QPushButton": "Button"}
FIRST_ID = 101  # never IDOK (1) or IDCANCEL (2), which the dialog manager sends for Enter/Escape


class LayoutError(Exception):
    pass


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


def read_layout(path):
    root = ET.parse(path).getroot()
    form = root.find("widget")
    if form is None:
        raise LayoutError("no form widget")
    x, y, width, height = rect_of(form)
    position = find_property(form, "clientPosition")
    if position is not None:
        point = position.find("point")
        x, y = int(point.findtext("x")), int(point.findtext("y"))
    tab_stops = [t.text for t in root.findall("tabstops/tabstop")]
    controls = []
    for widget in form.findall("widget"):
        cls, name = widget.get("class"), widget.get("name")
        if cls not in KINDS:
            raise LayoutError("%s: widget class %s has no Windows counterpart" % (name, cls))
        kind = KINDS[cls]
        tab = tab_stops.index(name) if name in tab_stops else -1
        if kind != "Label" and tab < 0:
            raise LayoutError("%s takes the focus but is not in the tab order" % name)
        controls.append((kind, name, rect_of(widget), string_property(widget, "text"), tab))
    unknown = set(tab_stops) - {c[1] for c in controls}
    if unknown:
        raise LayoutError("tab stops name no control: %s" % ", ".join(sorted(unknown)))
    caption = string_property(form, "windowTitle")
    return form.get("name"), caption, (x, y, width, height), controls


def header(source, layout):
    form_name, caption, (x, y, width, height), controls = layout
    lines = [
        "// Generated from %s by tools/ui_layout.py: edit the layout, not this file." % source,
        "#pragma once",
        "",
        "namespace trajectory::layout {",
        "",
        "enum class TControlKind { Label, Edit, Button };",
        "",
        "struct TControl {",
        "    TControlKind Kind;",
        "    int Id; // GetDlgCtrlID",
        "    const char* Name;",
        "    int Left, Top, Width, Height; // pixels at 96 DPI, in the client area",
        "    const wchar_t* Text;",
        "    int TabOrder; // -1 for controls that take no focus",
        "};",
        "",
        "struct TForm {",
        "    const char* Name;",
        "    const wchar_t* Caption;",
        "    int Left, Top, Width, Height; // the client area, in screen pixels at 96 DPI",
        "};",
        "",
        "inline constexpr TForm Form = {\"%s\", %s, %d, %d, %d, %d};"
        % (form_name, wide_literal(caption), x, y, width, height),
        "",
        "// In creation order.",
        "inline constexpr TControl Controls[] = {",
    ]
    for index, (kind, name, (cx, cy, cw, ch), text, tab) in enumerate(controls):
        lines.append(
            '    {TControlKind::%s, %d, "%s", %d, %d, %d, %d, %s, %d},'
            % (kind, FIRST_ID + index, name, cx, cy, cw, ch, wide_literal(text), tab)
        )
    lines += ["};", "", "} // namespace trajectory::layout", ""]
    return "\n".join(lines)


def main(argv):
    if len(argv) != 3:
        sys.stderr.write("usage: ui_layout.py LAYOUT.ui OUTPUT.h\n")
        return 2
    try:
        text = header("Unit1.ui", read_layout(argv[1]))
    except (LayoutError, ET.ParseError, ValueError, AttributeError) as error:
        sys.stderr.write("ui_layout.py: %s: %s\n" % (argv[1], error))
        return 1
    with open(argv[2], "w", encoding="ascii", newline="\n") as out:
        out.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
