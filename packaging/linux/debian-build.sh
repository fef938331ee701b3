#!/bin/sh
# SPDX-License-Identifier: MIT
# Builds the Debian source and binary packages from this tree with Debian's own tools:
#
#   packaging/linux/debian-build.sh OUT
#
# The upstream tarball (trajectory_VERSION.orig.tar.xz) holds the tree's files without debian/:
# what git tracks, and files that git would add (not ignored), as they are in the working tree.
# It is unpacked in a scratch folder with debian/ beside it, and `dpkg-buildpackage -us -uc`
# makes the .dsc, the .debian.tar.xz, the .deb (and its -dbgsym), the .buildinfo and the
# .changes there, which go to OUT.
#
# The same tree gives the same bytes: file times are SOURCE_DATE_EPOCH (the last commit's time
# unless set), the tarball's entries are sorted, owned by root and their modes normalised, xz
# runs single-threaded; dpkg-buildpackage maps the build folder out of the program
# (-ffile-prefix-map) and takes SOURCE_DATE_EPOCH as it is given.
set -eu

out=$1
top=$(cd "$(dirname "$0")/../.." && pwd)
mkdir -p "$out"
out=$(cd "$out" && pwd)

version=$(dpkg-parsechangelog -l "$top/debian/changelog" -S Version)
upstream=${version%-*}
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
    SOURCE_DATE_EPOCH=$(git -C "$top" log -1 --format=%ct 2>/dev/null ||
        dpkg-parsechangelog -l "$top/debian/changelog" -S Timestamp)
fi
export SOURCE_DATE_EPOCH

work=$(mktemp -d "${TMPDIR:-/tmp}/trajectory-deb.XXXXXX")
trap 'rm -rf "$work"' EXIT
orig=$work/trajectory_$upstream.orig.tar.xz

# The files, NUL-separated, that exist (a file deleted but not yet committed is not one); in a
# copy of the tree without git, every file but the build folder's.
list_files() {
    if git -C "$top" rev-parse --show-toplevel >/dev/null 2>&1 &&
        [ "$(git -C "$top" rev-parse --show-toplevel)" = "$top" ]; then
        git -C "$top" ls-files -z --cached --others --exclude-standard
    else
        (cd "$top" && find . -path ./build -prune -o -path ./.git -prune -o -type f -printf '%P\0')
    fi
}
list_files |
    (cd "$top" && python3 -c '
import os, sys
names = sorted({n for n in sys.stdin.buffer.read().split(b"\0")
                if n and not n.startswith(b"debian/") and os.path.isfile(n)})
sys.stdout.buffer.write(b"".join(n + b"\0" for n in names))') >"$work/files"
(cd "$top" && tar --create --sort=name --format=gnu --mtime="@$SOURCE_DATE_EPOCH" \
    --owner=0 --group=0 --numeric-owner --mode='go=rX,u+rw,a-s' \
    --transform="s,^,trajectory-$upstream/," --no-recursion --null --files-from="$work/files" \
    >"$work/orig.tar")
xz -6 -T1 -c "$work/orig.tar" >"$orig"
rm "$work/orig.tar"

tar -C "$work" -xf "$orig"
(cd "$top" && tar --create --sort=name debian) | tar -C "$work/trajectory-$upstream" -xf -
# dpkg-source packs debian/ with the times and modes it finds: the same for every checkout.
find "$work/trajectory-$upstream" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
chmod -R u+rwX,go+rX,go-w "$work/trajectory-$upstream"

cd "$work/trajectory-$upstream"
jobs=${TRAJECTORY_DEB_JOBS:-$(nproc)}
DEB_BUILD_OPTIONS="parallel=$jobs ${DEB_BUILD_OPTIONS:-}" dpkg-buildpackage -us -uc >"$work/build.log" 2>&1 || {
    cat "$work/build.log" >&2
    exit 1
}
cd "$work"
for f in *.dsc *.orig.tar.* *.debian.tar.* *.deb *.ddeb *.buildinfo *.changes; do
    [ -f "$f" ] && cp "$f" "$out/"
done
ls "$out"
