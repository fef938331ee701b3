#!/bin/sh
# SPDX-License-Identifier: MIT
# Builds the Debian source and binary packages from this tree with Debian's own tools:
#
#   packaging/linux/debian-build.sh OUT
#
# The upstream tarball (trajectory_VERSION.orig.tar.xz) holds the tree's files without debian/:
# what git tracks, and files that git would add (not ignored), as they are in the working tree
# (in a tree without git, every file that .gitignore does not name; packaging/source_tree.py).
# It is unpacked in a scratch folder with debian/ beside it, and `dpkg-buildpackage -us -uc`
# makes the .dsc, the .debian.tar.xz, the .deb (and its -dbgsym), the .buildinfo and the
# .changes there, which go to OUT.
#
# The same tree gives the same bytes: file times are SOURCE_DATE_EPOCH (unless set, the last
# commit's time, or the newest debian/changelog entry's in a tree without git), the tarball's
# entries are sorted, owned by root and their modes normalised, xz runs single-threaded;
# dpkg-buildpackage maps the build folder out of the program (-ffile-prefix-map) and takes
# SOURCE_DATE_EPOCH as it is given.
set -eu

out=$1
top=$(cd "$(dirname "$0")/../.." && pwd)
mkdir -p "$out"
out=$(cd "$out" && pwd)

version=$(dpkg-parsechangelog -l "$top/debian/changelog" -S Version)
upstream=${version%-*}
SOURCE_DATE_EPOCH=$(python3 "$top/packaging/source_tree.py" epoch "$top")
export SOURCE_DATE_EPOCH

work=$(mktemp -d "${TMPDIR:-/tmp}/trajectory-deb.XXXXXX")
trap 'rm -rf "$work"' EXIT
orig=$work/trajectory_$upstream.orig.tar.xz

# The tree's files (packaging/source_tree.py), NUL-separated and sorted, but debian/.
python3 "$top/packaging/source_tree.py" files "$top" >"$work/tree"
grep -zv '^debian/' "$work/tree" >"$work/files"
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
