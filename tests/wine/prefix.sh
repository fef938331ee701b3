#!/bin/sh
# SPDX-License-Identifier: MIT
# shellcheck source-path=SCRIPTDIR
# The Wine prefix of one test run, and optionally its X display (tests/wine/Wine.cmake adds
# these steps as the set-up and clean-up of the CTest fixtures "wine_prefix" and "wine_display").
#
#   prefix.sh setup RUN           a fresh 32-bit prefix in RUN/prefix, then a wineserver that
#                                 stays up with Wine's own services until clean-up, so that the
#                                 tests share it and none of them starts it
#   prefix.sh restart RUN         stops that wineserver and everything in the prefix and starts
#                                 them again, as a user's next session would find them (what Wine
#                                 reads once, the monitors' density, say, is read anew)
#   prefix.sh cleanup RUN         stops that wineserver and everything in the prefix, removes it
#   prefix.sh display-setup RUN   a private Xvfb; its display name goes to RUN/display
#   prefix.sh display-cleanup RUN stops that Xvfb
#
# RUN is a folder in the build tree. Wine's own output goes to RUN/*.log, never to the test's
# output: processes that Wine starts in the background keep the output they inherit open, and
# CTest would wait for them.
set -eu

step=$1
run=$2
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$run"
run=$(cd "$run" && pwd)

# seconds since the epoch, with fractions where date has them
now() { date +%s.%N 2>/dev/null || date +%s; }
elapsed() { awk -v a="$1" -v b="$(now)" 'BEGIN { printf "%.1f", b - a }'; }

# One server for the whole run, with the services that every Wine process needs already running.
# It outlives five idle minutes, so that one left by a run that was broken off does not stay for
# good.
start_server() {
    "$WINESERVER" -p300 </dev/null >>"$run/wineserver.log" 2>&1
    "$WINE" cmd.exe /c exit </dev/null >"$run/services.log" 2>&1 || {
        cat "$run/services.log"
        exit 1
    }
}

stop_prefix() {
    if [ -d "$WINEPREFIX" ]; then
        "$WINESERVER" -k 2>/dev/null || true
        "$WINESERVER" -w 2>/dev/null || true
        rm -rf "$WINEPREFIX"
    fi
    rm -f "$run/ready"
}

case "$step" in
    setup)
        # shellcheck source=env.sh
        . "$here/env.sh"
        unset DISPLAY # a test that makes the first window gives the desktop its display
        stop_prefix # left over from a run that did not finish
        start=$(now)
        "$WINE" wineboot -i </dev/null >"$run/wineboot.log" 2>&1 || {
            cat "$run/wineboot.log"
            exit 1
        }
        "$WINESERVER" -w
        echo "prefix.sh: made $WINEPREFIX in $(elapsed "$start") s"
        : >"$run/wineserver.log"
        start_server
        : >"$run/ready"
        echo "prefix.sh: wineserver and services up after $(elapsed "$start") s"
        ;;
    restart)
        # shellcheck source=env.sh
        . "$here/env.sh"
        unset DISPLAY # as at set-up
        "$WINESERVER" -k 2>/dev/null || true
        "$WINESERVER" -w 2>/dev/null || true
        start_server
        ;;
    cleanup)
        # shellcheck source=env.sh
        . "$here/env.sh"
        stop_prefix
        ;;
    display-setup)
        if [ -s "$run/xvfb.pid" ]; then
            kill "$(cat "$run/xvfb.pid")" 2>/dev/null || true
        fi
        rm -f "$run/display" "$run/xvfb.pid"
        # Started by the tests' X display module, which waits until Xvfb accepts clients.
        python3 "$here/../support/xdisplay.py" xvfb --size 1280x1024 --log "$run/xvfb.log" \
            --pid-file "$run/xvfb.pid" --display-file "$run/display" </dev/null
        ;;
    display-cleanup)
        if [ -s "$run/xvfb.pid" ]; then
            kill "$(cat "$run/xvfb.pid")" 2>/dev/null || true
        fi
        rm -f "$run/display" "$run/xvfb.pid"
        ;;
    *)
        echo "prefix.sh: unknown step '$step'" >&2
        exit 2
        ;;
esac
