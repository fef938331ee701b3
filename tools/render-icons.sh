#!/bin/sh
# SPDX-License-Identifier: MIT
# Renders resources/icon.svg to the application icon's six sizes and the Windows .ico, and to
# the two sizes that a web app manifest needs (192 and 512).
set -eu
cd "$(dirname "$0")/../resources"
for size in 16 32 48 64 128 192 256 512; do
    rsvg-convert -w "$size" -h "$size" -f png icon.svg -o "icons/trajectory-$size.png"
done
icotool -c -o trajectory.ico icons/trajectory-16.png icons/trajectory-32.png \
    icons/trajectory-48.png icons/trajectory-64.png icons/trajectory-128.png \
    -r icons/trajectory-256.png
