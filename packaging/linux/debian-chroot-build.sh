#!/bin/sh
# SPDX-License-Identifier: MIT
# Proves that debian/control's Build-Depends are the whole of what the package needs: builds the
# source package in a fresh, minimal system of a Debian release (debootstrap --variant=minbase)
# that has only build-essential and the Build-Depends installed, then checks the result with that
# release's lintian.
#
#   packaging/linux/debian-chroot-build.sh RELEASE OUT
#
# RELEASE is a code name or number that tools/debian-packages.txt serves (bookworm, 13). Needs
# root and Debian's archive (packaging/linux/debian-chroot.sh). The chroot is made in a scratch
# folder and removed after; OUT gets the packages built inside it.
set -eu

top=$(cd "$(dirname "$0")/../.." && pwd)
. "$top/packaging/linux/debian-chroot.sh"
release=$(chroot_named_releases "$1")
[ "$(echo "$release" | wc -l)" -eq 1 ] || {
    echo "debian-chroot-build: builds for one release at a time, not '$1'" >&2
    exit 2
}
label=$(chroot_label "$release")
out=$2
mkdir -p "$out"
out=$(cd "$out" && pwd)
chroot_scratch trajectory-chroot

SOURCE_DATE_EPOCH=$(python3 "$top/packaging/source_tree.py" epoch "$top")
export SOURCE_DATE_EPOCH

echo "debian-chroot-build: the source package"
"$top/packaging/linux/debian-build.sh" "$work/source" >/dev/null

echo "debian-chroot-build: a minimal $label from $chroot_mirror"
chroot_make "$release" "$chroot" "$work/debootstrap.log"
chroot_mount "$chroot" proc
mkdir -p "$chroot/build"
cp "$work"/source/*.dsc "$work"/source/*.tar.* "$chroot/build/"

in_chroot() {
    chroot "$chroot" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root \
        SOURCE_DATE_EPOCH="$SOURCE_DATE_EPOCH" DEBIAN_FRONTEND=noninteractive LC_ALL=C.UTF-8 \
        /bin/sh -eu -c "$1" >"$2" 2>&1 || {
        tail -n 60 "$2" >&2
        return 1
    }
}

echo "debian-chroot-build: build-essential and the Build-Depends, then dpkg-buildpackage -us -uc"
in_chroot '
    apt-get update -q
    apt-get install -q -y --no-install-recommends build-essential
    cd /build
    apt-get build-dep -q -y --no-install-recommends ./*.dsc
    dpkg-source -x ./*.dsc src
    cd src
    dpkg-buildpackage -us -uc
' "$work/build.log"
for f in "$chroot"/build/*.deb "$chroot"/build/*.changes "$chroot"/build/*.dsc \
    "$chroot"/build/*.buildinfo "$chroot"/build/*.tar.*; do
    cp "$f" "$out/"
done
sed -n '/^Installed-Build-Depends:/,/^[A-Z]/p' "$out"/*.buildinfo | grep -c '^ ' |
    xargs echo "debian-chroot-build: packages installed in the chroot:"

# Checked by the lintian of the release it was built for, installed after the build so that it
# is not among what the build had.
echo "debian-chroot-build: lintian of $label"
in_chroot '
    apt-get install -q -y --no-install-recommends lintian
    cd /build
    for f in ./*.dsc ./*.changes ./trajectory_*.deb; do
        lintian --fail-on error,warning "$f"
    done
' "$work/lintian.log"
echo "debian-chroot-build: lintian found no error and no warning"
# The same sources and SOURCE_DATE_EPOCH built on a machine of the same release: the same bytes
# where the two have the same versions of the Build-Depends.
sha256sum "$out"/*.deb
