# SPDX-License-Identifier: MIT
"""Turns the window's layout (resources/Unit1.ui) into the control table of the Windows program.

    ui_layout.py Unit1.ui Unit1Layout.h
    ui_layout.py --web Unit1.ui page.html.in icon.svg page.html

The header declares, in namespace trajectory::layout, the form's caption and client rectangle
(`Form`) and the array `Controls` in creation order: kind, control ID (101 + the index), name,
position, size, initial text, tab order (-1 for controls outside the tab order), accessible name
and description. Beside it: each control's ID by name (`ids::Button1`), the Z order (`ZOrder`,
indices into `Controls` from the top) and the layout's connections (`Connections`: sender, event,
the name of the form's handler). Anything in the layout that the table cannot say (another widget
class, a missing geometry, a connection to anything but the form) stops the build.

With --web it writes the web page's markup instead: the page template with the form's caption
(for "@CAPTION@"), its name ("@FORM@"), its size ("@FORM_WIDTH@", "@FORM_HEIGHT@"), its
controls ("@CONTROLS@") and the application icon as a data address ("@ICON@") filled in. The controls are absolutely placed elements in creation order, so that
later labels are drawn over earlier ones; an edit box is named by the label to its left on its
row, and an accessible name or description in the layout becomes the control's description.
"""

import base64
import sys
import xml.etree.ElementTree as ET

KINDS = {"TLabel": "Label", "TEdit": "Edit", "QLineEdit": "Edit", "QPushButton": "Button"}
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


def header(source, layout, extras=None):
    form_name, caption, (x, y, width, height), controls = layout
    connections, accessible = extras if extras is not None else ([], {})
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
        "    const char* Name;",
        "    int Left, Top, Width, Height; // pixels at 96 DPI, in the client area",
        "    const wchar_t* Text;",
        "    int TabOrder; // -1 for controls that take no focus",
        "    const wchar_t* AccessibleName; // empty where the layout gives none",
        "    const wchar_t* AccessibleDescription;",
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
        accessible_name, description = accessible.get(name, ("", ""))
        lines.append(
            '    {TControlKind::%s, %d, "%s", %d, %d, %d, %d, %s, %d, %s, %s},'
            % (kind, FIRST_ID + index, name, cx, cy, cw, ch, wide_literal(text), tab,
               wide_literal(accessible_name), wide_literal(description))
        )
    lines += ["};", "", "// Each control's ID, by its name.", "namespace ids {"]
    for name, cid in control_ids(controls).items():
        lines.append("inline constexpr int %s = %d;" % (name, cid))
    lines += ["} // namespace ids", ""]
    lines += [
        "// The Z order, from the top: the controls that take the focus in their tab order (Tab",
        "// follows the Z order), then the labels, later ones over earlier ones.",
        "inline constexpr int ZOrder[] = {%s};" % ", ".join(str(i) for i in z_order(controls)),
        "",
        "enum class TEvent { Clicked };",
        "",
        "// A control's event, bound to the form's handler of that name.",
        "struct TConnection {",
        "    int SenderId;",
        "    const char* Sender;",
        "    TEvent Event;",
        "    const char* Handler;",
        "};",
        "",
        "inline constexpr std::array<TConnection, %d> Connections = {{" % len(connections),
    ]
    ids = control_ids(controls)
    for sender, event, handler in connections:
        lines.append('    {%d, "%s", TEvent::%s, "%s"},' % (ids[sender], sender, event, handler))
    lines += ["}};", "", "} // namespace trajectory::layout", ""]
    return "\n".join(lines)


def html_text(text):
    """Text for an HTML element or a double-quoted attribute; blanks and all else kept as they are."""
    return text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;").replace('"', "&quot;")


def naming_label(edit, controls):
    """The label that names an edit box: the nearest one ending left of it whose row overlaps its row."""
    _, _, (ex, ey, _, eh), _, _ = edit
    best = None
    for kind, name, (x, y, w, h), text, _ in controls:
        if kind == "Label" and x + w <= ex and y < ey + eh and ey < y + h:
            if best is None or x + w > best[0]:
                best = (x + w, name)
    return best[1] if best else None


def descriptions(path):
    """The accessible names and descriptions that the layout gives its controls, by name."""
    root = ET.parse(path).getroot()
    found = {}
    for widget in root.iter("widget"):
        texts = [string_property(widget, p) for p in ("accessibleName", "accessibleDescription")]
        texts = [t for t in texts if t]
        if texts:
            found[widget.get("name")] = ". ".join(texts)
    return found


def page(source, layout, described, template, icon):
    form_name, caption, (_, _, width, height), controls = layout
    focusable = [c for c in controls if c[0] != "Label"]
    # The page's Tab order is its document order, which is the creation order; a layout whose
    # tab stops run otherwise cannot be said without positive tabindex values.
    if [c[1] for c in focusable] != [c[1] for c in sorted(focusable, key=lambda c: c[4])]:
        raise LayoutError("the tab order differs from the creation order")
    lines = ["<!-- Generated from %s by tools/ui_layout.py: edit the layout, not this. -->" % source]
    for kind, name, (x, y, w, h), text, tab in controls:
        place = "left:%dpx;top:%dpx" % (x, y)
        extra = ""
        if name in described:
            extra += ' aria-describedby="%s-about"' % name
        if tab == 0:
            extra += " autofocus"
        if kind == "Label":
            labelled = [e[1] for e in focusable if e[0] == "Edit" and naming_label(e, controls) == name]
            if labelled:
                lines.append('<label id="%s" class="TLabel" for="%s" style="%s">%s</label>'
                             % (name, labelled[0], place, html_text(text)))
            else:
                lines.append('<span id="%s" class="TLabel" style="%s">%s</span>'
                             % (name, place, html_text(text)))
        elif kind == "Edit":
            # The browser's own text input: no length limit, no filter, no numeric-only
            # keyboard (it would hide "-" and "e" on some phones), nothing corrected.
            lines.append('<input id="%s" class="TEdit" type="text" style="%s;width:%dpx" value="%s"'
                         ' autocomplete="off" autocorrect="off" autocapitalize="off"'
                         ' spellcheck="false"%s>' % (name, place, w, html_text(text), extra))
        else:
            lines.append('<button id="%s" class="TButton" type="button" style="%s;width:%dpx;'
                         'height:%dpx"%s>%s</button>' % (name, place, w, h, extra, html_text(text)))
    for name, text in described.items():
        if any(c[1] == name for c in controls):
            lines.append('<span id="%s-about" hidden>%s</span>' % (name, html_text(text)))
    out = template
    for key, value in (("@CAPTION@", html_text(caption)), ("@FORM@", form_name),
                       ("@FORM_WIDTH@", str(width)), ("@FORM_HEIGHT@", str(height)),
                       ("@CONTROLS@", "\n".join(lines)),
                       ("@ICON@", "data:image/svg+xml;base64," + base64.b64encode(icon).decode())):
        if key not in out:
            raise LayoutError("the page template has no %s" % key)
        out = out.replace(key, value)
    return out


def control_ids(controls):
    """Each control's Windows control ID, by name, in creation order."""
    return {c[1]: FIRST_ID + index for index, c in enumerate(controls)}


def z_order(controls):
    """Indices into controls from the top of the Z order: the controls that take the focus in
    their tab order, then the labels, later ones over earlier ones."""
    focusable = sorted((c[4], i) for i, c in enumerate(controls) if c[4] >= 0)
    labels = [i for i in reversed(range(len(controls))) if controls[i][4] < 0]
    return [i for _, i in focusable] + labels


EVENTS = {"clicked()": "Clicked"}


def read_connections(path, layout):
    """The layout's connections as (sender, event, handler): each a control's signal bound to a
    slot of the form."""
    form_name, _, _, controls = layout
    names = {c[1] for c in controls}
    connections = []
    for connection in ET.parse(path).getroot().findall("connections/connection"):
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
        connections.append((sender, EVENTS[signal], slot[:-2]))
    return connections


def read_accessible(path):
    """The accessible name and description that the layout gives each control, by name."""
    form = ET.parse(path).getroot().find("widget")
    found = {}
    for widget in form.findall("widget") if form is not None else []:
        texts = tuple(string_property(widget, p) for p in ("accessibleName", "accessibleDescription"))
        if any(texts):
            found[widget.get("name")] = texts
    return found


def main(argv):
    if len(argv) == 6 and argv[1] == "--web":
        def web_page():
            with open(argv[3], encoding="utf-8") as source:
                template = source.read()
            with open(argv[4], "rb") as source:
                icon = source.read()
            return page("Unit1.ui", read_layout(argv[2]), descriptions(argv[2]), template, icon)
        return write(argv[2], web_page, argv[5], "utf-8")
    if len(argv) != 3:
        sys.stderr.write("usage: ui_layout.py LAYOUT.ui OUTPUT.h\n"
                         "       ui_layout.py --web LAYOUT.ui TEMPLATE.html ICON.svg OUTPUT.html\n")
        return 2

    def windows_table():
        layout = read_layout(argv[1])
        return header("Unit1.ui", layout,
                      (read_connections(argv[1], layout), read_accessible(argv[1])))
    return write(argv[1], windows_table, argv[2], "ascii")


def write(layout_path, generate, out_path, encoding):
    """Writes what generate() makes of the layout to out_path; a layout it cannot read is
    reported with its path, and nothing is written."""
    try:
        text = generate()
    except (LayoutError, ET.ParseError, ValueError, AttributeError) as error:
        sys.stderr.write("ui_layout.py: %s: %s\n" % (layout_path, error))
        return 1
    with open(out_path, "w", encoding=encoding, newline="\n") as out:
        out.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
