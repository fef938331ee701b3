#!/bin/sh
# SPDX-License-Identifier: MIT
# Proves that debian/control's Build-Depends are the whole of what the package needs: builds the
# source package in a fresh, minimal Debian 12 (debootstrap --variant=minbase) that has only
# build-essential and the Build-Depends installed, then checks the result with lintian.
#
#   packaging/linux/debian-chroot-build.sh OUT
#
# Needs root and Debian's archive (packaging/linux/debian-chroot.sh). The chroot is made in a
# scratch folder and removed after; OUT gets the packages built inside it.
set -eu

out=$1
top=$(cd "$(dirname "$0")/../.." && pwd)
. "$top/packaging/linux/debian-chroot.sh"
mkdir -p "$out"
out=$(cd "$out" && pwd)
chroot_scratch trajectory-chroot

SOURCE_DATE_EPOCH=$(python3 "$top/packaging/source_tree.py" epoch "$top")
export SOURCE_DATE_EPOCH

echo "debian-chroot-build: the source package"
"$top/packaging/linux/debian-build.sh" "$work/source" >/dev/null

echo "debian-chroot-build: a minimal Debian 12 from $chroot_mirror"
chroot_make "$chroot" "$work/debootstrap.log"
chroot_mount "$chroot" proc
mkdir -p "$chroot/build"
cp "$work"/source/*.dsc "$work"/source/*.tar.* "$chroot/build/"

echo "debian-chroot-build: build-essential and the Build-Depends, then dpkg-buildpackage -us -uc"
chroot "$chroot" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root \
    SOURCE_DATE_EPOCH="$SOURCE_DATE_EPOCH" /bin/sh -eu -c '
    export DEBIAN_FRONTEND=noninteractive LC_ALL=C.UTF-8
    apt-get update -q
    apt-get install -q -y --no-install-recommends build-essential
    cd /build
    apt-get build-dep -q -y --no-install-recommends ./*.dsc
    dpkg-source -x ./*.dsc src
    cd src
    dpkg-buildpackage -us -uc
' >"$work/build.log" 2>&1 || {
    tail -n 60 "$work/build.log" >&2
    exit 1
}
for f in "$chroot"/build/*.deb "$chroot"/build/*.changes "$chroot"/build/*.dsc \
    "$chroot"/build/*.buildinfo "$chroot"/build/*.tar.*; do
    cp "$f" "$out/"
done
sed -n '/^Installed-Build-Depends:/,/^[A-Z]/p' "$out"/*.buildinfo | grep -c '^ ' |
    xargs echo "debian-chroot-build: packages installed in the chroot:"
for f in "$out"/*.dsc "$out"/*.changes "$out"/trajectory_*.deb; do
    lintian --fail-on error,warning "$f"
done
# The same sources and SOURCE_DATE_EPOCH built on this machine: the same bytes where the two
# have the same versions of the Build-Depends.
sha256sum "$out"/*.deb
