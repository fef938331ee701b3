# SPDX-License-Identifier: MIT
"""Makes the README's screenshot of the Windows program: the real .exe under Wine, in a prefix
and on an Xvfb display of its own, after one press of 20 / 30 / 5."""

import os
import subprocess
import sys

from wine_session import Desktop, wait_for

EDIT1, EDIT2, EDIT3, LABEL8, BUTTON1 = 102, 107, 108, 111, 113


def main(program, driver, path):
    desktop = Desktop(os.path.abspath(driver))
    try:
        session = desktop.session()
        try:
            process = session.start(os.path.abspath(program))
            for edit, text in ((EDIT1, "20"), (EDIT2, "30"), (EDIT3, "5")):
                session.driver(f"set-text {edit} {text}")
            session.driver(f"click {BUTTON1}")
            wait_for(lambda: session.driver(f"text {LABEL8}")["text"] != "label8", 30,
                     "the result")
            session.move_pointer(0, 0)
            os.makedirs(os.path.dirname(path) or ".", exist_ok=True)
            window = session.window_id("Form1")
            subprocess.run(["import", "-window", str(window), path], env=desktop.env, check=True)
            session.driver("close")
            process.wait(60)
        finally:
            session.close()
    finally:
        desktop.close()


if __name__ == "__main__":
    main(*sys.argv[1:4])
