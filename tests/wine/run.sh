#!/bin/sh
# SPDX-License-Identifier: MIT
# shellcheck source-path=SCRIPTDIR
# Runs one test command in the Wine prefix of the test run (the folder TRAJECTORY_WINE_RUN,
# made by prefix.sh setup), with the environment of tests/wine/env.sh:
#
#   run.sh PROGRAM.exe [ARG...]   runs the program under Wine and exits with its status
#   run.sh COMMAND [ARG...]       runs the command (a Python driver, say) as it stands; it may
#                                 start .exe files with "$TRAJECTORY_WINE_RUN_EXE" PROGRAM.exe
#
# It is also the build's CMAKE_CROSSCOMPILING_EMULATOR. Without a prepared prefix it refuses to
# run, so that nothing ever falls back to ~/.wine.
set -eu

run=${TRAJECTORY_WINE_RUN:-}
if [ -z "$run" ] || [ ! -f "$run/ready" ]; then
    echo "run.sh: no Wine prefix of a test run in '$run'; run the tests with ctest," \
        "which makes one (fixture wine_prefix)" >&2
    exit 125
fi
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=env.sh
. "$here/env.sh"
TRAJECTORY_WINE_RUN_EXE="$here/run.sh"
export TRAJECTORY_WINE_RUN TRAJECTORY_WINE_RUN_EXE

status=0
case "$1" in
    *.exe | *.EXE)
        # A Wine program's output goes through files: Wine processes that it starts in the
        # background would keep a pipe open after it ends, and whoever reads the pipe would wait
        # for them. Its standard input is empty; a signal to run.sh (a timeout, a driver that
        # stops the program) is passed on to it.
        out=$(mktemp "$run/stdout.XXXXXX")
        err=$(mktemp "$run/stderr.XXXXXX")
        "$WINE" "$@" </dev/null >"$out" 2>"$err" &
        pid=$!
        trap 'kill "$pid" 2>/dev/null || true' HUP INT TERM
        while :; do
            status=0
            wait "$pid" || status=$?
            kill -0 "$pid" 2>/dev/null || break # wait returns early when a signal comes
        done
        trap - HUP INT TERM
        cat "$out"
        cat "$err" >&2
        rm -f "$out" "$err"
        ;;
    *)
        "$@" || status=$?
        ;;
esac

# A program started under another locale than the run's has written that locale's regional
# format to the prefix's registry; one started under the run's locale writes it back.
if [ -n "${TRAJECTORY_WINE_LOCALE:-}" ] && [ "${LC_ALL:-}" != "$TRAJECTORY_WINE_LOCALE" ]; then
    LC_ALL=$TRAJECTORY_WINE_LOCALE "$WINE" cmd.exe /c exit </dev/null >/dev/null 2>&1 || true
fi
exit "$status"
