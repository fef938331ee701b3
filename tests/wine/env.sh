# SPDX-License-Identifier: MIT
# shellcheck shell=sh disable=SC2154
# The environment of every Wine command of a test run, sourced by prefix.sh and run.sh with $run
# set to the run's folder (build/<preset>/wine-run): its own 32-bit prefix, no debug output,
# nothing offered for download (Mono, Gecko) and no menu entries or file associations written to
# the user's home. DISPLAY is the run's private Xvfb when one was started, never the user's.
export WINEPREFIX="$run/prefix"
export WINEARCH=win32
export WINEDEBUG=-all
export WINEDLLOVERRIDES='mscoree,mshtml=;winemenubuilder.exe=d'
unset LANGUAGE # Wine's own texts in English, whatever the user reads
export WINE="${WINE:-/usr/bin/wine}"
export WINESERVER="${WINESERVER:-/usr/bin/wineserver}"
if [ -s "$run/display" ]; then
    DISPLAY=$(cat "$run/display")
    export DISPLAY
else
    unset DISPLAY
fi
