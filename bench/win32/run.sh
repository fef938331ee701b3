#!/bin/sh
# SPDX-License-Identifier: MIT
# run.sh WINE_DIR RUN DRIVER.exe PROGRAM.exe BASELINE.exe [LABEL.exe]: makes a Wine prefix and
# an Xvfb display in RUN (with tests/wine/prefix.sh), runs the start-up benchmark driver there,
# then the label benchmark, and removes both.
set -eu
wine_dir=$1
run=$2
shift 2
export WINE="${WINE:-/usr/bin/wine}" WINESERVER="${WINESERVER:-/usr/bin/wineserver}"
export TRAJECTORY_WINE_RUN="$run"
cleanup() {
    /bin/sh "$wine_dir/prefix.sh" cleanup "$run" >/dev/null 2>&1 || true
    /bin/sh "$wine_dir/prefix.sh" display-cleanup "$run" >/dev/null 2>&1 || true
}
trap cleanup EXIT
/bin/sh "$wine_dir/prefix.sh" display-setup "$run" >/dev/null
/bin/sh "$wine_dir/prefix.sh" setup "$run" >/dev/null
# Wine's drive Z: is the Unix root.
windows_path() { printf 'Z:%s' "$1" | tr / '\\'; }
/bin/sh "$wine_dir/run.sh" "$1" "$(windows_path "$2")" "$(windows_path "$3")" ${REPETITIONS:-}
if [ $# -ge 4 ]; then
    /bin/sh "$wine_dir/run.sh" "$4"
fi
