# SPDX-License-Identifier: MIT
"""Writes the web page: its markup with the program's script and WebAssembly module inside.

    page_program.py MARKUP.html SCRIPT.js MODULE.wasm PAGE.html

The page holds its program as blocks of data, which the browser only reads, and which the
page's start joins and runs once the form has been drawn: the script (Emscripten's) as text,
the module gzip-compressed and then base64-encoded, which the start unpacks with the browser's
own DecompressionStream. Compressed first, the module costs the page's download about as much
as the module itself; base64 of the bare module would cost about 30% more. The compression
holds no time and no name, so the same module makes the same page. The browser reads many
small blocks faster than one of a hundred kilobytes, so each kind is cut into blocks of 16 K
characters. They stand where the markup has {{{ SCRIPT }}}; a markup without that mark, or
with more than one, or a script that would end its block early, stops the build.
"""

import base64
import gzip
import os
import re
import sys

MARK = "{{{ SCRIPT }}}"
PIECE = 16 * 1024


def blocks(kind, text):
    opening = '<script type="text/plain" class="%s">' % kind
    return "\n".join(opening + text[i:i + PIECE] + "</script>" for i in range(0, len(text), PIECE))


def page(markup, script, module):
    if markup.count(MARK) != 1:
        raise ValueError("the markup has not exactly one %s" % MARK)
    # A block of data ends at the first "</script", whatever its case; "<!--" would change how
    # the browser reads what follows it.
    if re.search(r"</script|<!--", script, re.IGNORECASE):
        raise ValueError("the script holds text that would end its block of data")
    packed = base64.b64encode(gzip.compress(module, compresslevel=9, mtime=0)).decode("ascii")
    return markup.replace(MARK, blocks("ProgramCode", script) + "\n" + blocks("ProgramModule", packed))


def main(argv):
    if len(argv) != 5:
        sys.stderr.write("usage: page_program.py MARKUP.html SCRIPT.js MODULE.wasm PAGE.html\n")
        return 2
    markup_path, script_path, module_path, page_path = argv[1:]
    with open(markup_path, encoding="utf-8", newline="") as file:
        markup = file.read()
    with open(script_path, encoding="utf-8", newline="") as file:
        script = file.read()
    with open(module_path, "rb") as file:
        module = file.read()
    try:
        text = page(markup, script, module)
    except ValueError as error:
        sys.stderr.write("page_program.py: %s: %s\n" % (markup_path, error))
        return 1
    os.makedirs(os.path.dirname(os.path.abspath(page_path)), exist_ok=True)
    with open(page_path, "w", encoding="utf-8", newline="") as file:
        file.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
