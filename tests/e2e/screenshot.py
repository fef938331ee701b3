# SPDX-License-Identifier: MIT
"""Makes the README's screenshot: the real program under Xvfb after one press of 20 / 30 / 5."""

import os
import sys

from session import Session, stop, wait_for


def main(program, path):
    s = Session()
    try:
        process = s.start(program)
        app = s.application()
        form = s.form(app)
        for edit, text in zip(form.edits, ("20", "30", "5")):  # V0, S, H
            s.type_into(edit, text)
        s.click(form.button)
        wait_for(lambda: form.label8.name != "label8", 10, "the result")
        s.move_pointer(0, 0)
        os.makedirs(os.path.dirname(path) or ".", exist_ok=True)
        s.screenshot(path, *s.window_geometry("Form1"))
        stop(process)
    finally:
        s.close()


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
