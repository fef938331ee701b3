# SPDX-License-Identifier: MIT
"""Cuts the program's script in the linked web page into blocks of data of 16 K characters each.

    page_program.py trajectory.html

The page holds its program's script (Emscripten's, with the WebAssembly module inside it) as a
block of data, which the page's start joins and runs once the form has been drawn. The browser
reads many small blocks faster than one of a quarter of a megabyte, and the form is drawn after
the whole page has been read: so the one block that the link wrote is cut into many, each of the
same kind, which together hold the same text. The page is rewritten in place; a page without the
block, or with more than one, stops the build.
"""

import sys

OPENING = '<script type="text/plain" class="ProgramCode">'
CLOSING = "</script>"
PIECE = 16 * 1024


def cut(page):
    start = page.find(OPENING)
    if start < 0 or page.find(OPENING, start + 1) >= 0:
        raise ValueError("the page has not exactly one block of the program's script")
    begin = start + len(OPENING)
    end = page.find(CLOSING, begin)
    if end < 0:
        raise ValueError("the block of the program's script does not end")
    code = page[begin:end]
    blocks = "\n".join(OPENING + code[i:i + PIECE] + CLOSING for i in range(0, len(code), PIECE))
    return page[:start] + blocks + page[end + len(CLOSING):]


def main(argv):
    if len(argv) != 2:
        sys.stderr.write("usage: page_program.py PAGE.html\n")
        return 2
    path = argv[1]
    with open(path, encoding="utf-8", newline="") as file:
        page = file.read()
    try:
        page = cut(page)
    except ValueError as error:
        sys.stderr.write("page_program.py: %s: %s\n" % (path, error))
        return 1
    with open(path, "w", encoding="utf-8", newline="") as file:
        file.write(page)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
