# SPDX-License-Identifier: MIT
"""Makes the README's screenshot: the real program under Xvfb after one press of 20 / 30 / 5."""

import os
import sys

from session import Session, wait_for


def main(program, path):
    s = Session()
    try:
        process = s.start(program)
        app = s.application()
        form = s.window(app, "Form1")
        edits = sorted(s.descendants(form, s.atspi.ROLE_TEXT), key=lambda e: s.extents(e)[1])  # V0, S, H
        for edit, text in zip(edits, ("20", "30", "5")):
            s.type_into(edit, text)
        (button,) = s.descendants(form, s.atspi.ROLE_PUSH_BUTTON)
        s.click(button)
        label8 = next(l for l in s.descendants(form, s.atspi.ROLE_LABEL)
                      if l.name.startswith("label8"))
        wait_for(lambda: label8.name != "label8", 10, "the result")
        s.xdotool("mousemove", "0", "0")
        os.makedirs(os.path.dirname(path) or ".", exist_ok=True)
        s.screenshot(path, *s.window_geometry("Form1"))
        process.kill()
        process.wait()
    finally:
        s.close()


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
