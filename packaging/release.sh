#!/bin/sh
# SPDX-License-Identifier: MIT
# Makes every artefact of a release from this tree into one folder, with their checksums:
#
#   packaging/release.sh OUT [WORK]
#
# OUT gets the Debian source package (.dsc, .orig.tar.xz, .debian.tar.xz) and the .deb (with its
# -dbgsym), the Windows setup program, MSI and portable .zip, the web page where the tree has a web
# build, and SHA256SUMS over all of them. WORK (default: a scratch folder, removed after) holds the
# build trees. ./dev release calls it with OUT = build/release.
#
# The same commit gives the same bytes, wherever, whenever and by whomever it is built: every
# date written is SOURCE_DATE_EPOCH (unless set, the last commit's time, or in a tree without git
the newest debian/changelog entry's: packaging/source_tree.py), the build folders are
# mapped out of the programs, and the tools' own time stamps and random identifiers are pinned
# (see packaging/windows and packaging/linux/debian-build.sh).
set -eu

top=$(cd "$(dirname "$0")/.." && pwd)
out=$1
mkdir -p "$out"
out=$(cd "$out" && pwd)
if [ $# -ge 2 ]; then
    work=$2
    mkdir -p "$work"
    work=$(cd "$work" && pwd)
else
    work=$(mktemp -d "${TMPDIR:-/tmp}/trajectory-release.XXXXXX")
    trap 'rm -rf "$work"' EXIT
fi
SOURCE_DATE_EPOCH=$(python3 "$top/packaging/source_tree.py" epoch "$top")
export SOURCE_DATE_EPOCH

find "$out" -mindepth 1 -delete

# The Debian packages; the .buildinfo and .changes describe the build (its time, its machine), not
# the release, and stay out.
"$top/packaging/linux/debian-build.sh" "$work/debian" >/dev/null
for f in "$work"/debian/*.dsc "$work"/debian/*.tar.* "$work"/debian/*.deb; do
    cp "$f" "$out/"
done

# The Windows packages, from an optimised build of the Windows program alone.
cmake -S "$top" -B "$work/windows" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$top/cmake/toolchains/i686-w64-mingw32.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DTRAJECTORY_WINDOW=OFF -DBUILD_TESTING=OFF \
    -DTRAJECTORY_WERROR=ON >"$work/windows.log" 2>&1 &&
    cmake --build "$work/windows" --target windows_packages >>"$work/windows.log" 2>&1 || {
    cat "$work/windows.log" >&2
    exit 1
}
for f in "$work"/windows/packages/*; do
    cp "$f" "$out/"
done

# The web page, where the tree has a web build: the one self-contained HTML file.
if grep -q '"name": "web"' "$top/CMakePresets.json"; then
    cmake --preset web -S "$top" -B "$work/web" -DBUILD_TESTING=OFF \
        -DTRAJECTORY_WEB_DIR="$work/web-page" >"$work/web.log" 2>&1 &&
        cmake --build "$work/web" --target trajectory_web >>"$work/web.log" 2>&1 || {
        cat "$work/web.log" >&2
        exit 1
    }
    cp "$work/web-page/trajectory.html" "$out/"
fi

(cd "$out" && LC_ALL=C ls | grep -vx SHA256SUMS | xargs sha256sum >SHA256SUMS)
cat "$out/SHA256SUMS"
