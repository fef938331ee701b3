#!/bin/sh
# SPDX-License-Identifier: MIT
# Runs a command of the README's quick start as a newcomer would: in a fresh, minimal system of
# a Debian release (debootstrap --variant=minbase, packaging/linux/debian-chroot.sh) with only
# git added, in a clone of this checkout's committed HEAD (not its working tree).
#
#   tools/test-fresh.sh [--release RELEASE] [COMMAND]
#
# RELEASE: a code name or number that tools/debian-packages.txt serves (bookworm, 12, trixie,
# 13), or "all" for each of them in turn, oldest first; the newest (Debian 13) when not given.
# COMMAND: ./dev test when not given.
#
# Needs root and Debian's archive. The chroot trusts the certificate authorities that this
# machine trusts (the ones added in /usr/local/share/ca-certificates, and its bundle, which
# NODE_EXTRA_CA_CERTS names for npm), and has /proc, /sys, /dev, /dev/pts and /dev/shm mounted
# for Xvfb, Wine and chromium; its commands run in a process namespace of their own. It is made
# in a scratch folder and removed after; the exit status is the command's (with "all", the first
# release's that failed, after every release ran).
set -eu

top=$(cd "$(dirname "$0")/.." && pwd)
. "$top/packaging/linux/debian-chroot.sh"
name=""
if [ "${1:-}" = --release ]; then
    [ $# -ge 2 ] || {
        echo "test-fresh: --release needs a release: a code name, a number or all" >&2
        exit 2
    }
    name=$2
    shift 2
fi
[ -n "$name" ] || name=$(chroot_named_releases all | tail -n 1)
releases=$(chroot_named_releases "$name")
command=${1:-./dev test}
if ! git -C "$top" rev-parse --verify --quiet HEAD >/dev/null; then
    echo "test-fresh: clones the committed HEAD of a git checkout, and $top has none" >&2
    exit 1
fi

# Several releases: each in a run of its own, then one line for each.
if [ "$(echo "$releases" | wc -l)" -gt 1 ]; then
    status=0
    results=""
    for release in $releases; do
        s=0
        "$0" --release "$release" "$command" || s=$?
        [ "$status" -ne 0 ] || status=$s
        results="${results}test-fresh: $(chroot_label "$release"): status $s
"
    done
    echo
    printf '%s' "$results"
    exit "$status"
fi

release=$releases
label=$(chroot_label "$release")
chroot_scratch trajectory-fresh

echo "test-fresh: a minimal $label from $chroot_mirror"
chroot_make "$release" "$chroot" "$work/debootstrap.log"
chroot_mount "$chroot" proc sys dev dev/pts dev/shm

# This machine's certificate authorities: the added ones, for update-ca-certificates when
# ca-certificates is installed there, and the bundle for node.
if [ -d /usr/local/share/ca-certificates ]; then
    mkdir -p "$chroot/usr/local/share/ca-certificates"
    cp -R /usr/local/share/ca-certificates/. "$chroot/usr/local/share/ca-certificates/"
fi
bundle=/etc/ssl/host-ca-certificates.crt
if [ -f /etc/ssl/certs/ca-certificates.crt ]; then
    mkdir -p "$chroot/etc/ssl"
    cp /etc/ssl/certs/ca-certificates.crt "$chroot$bundle"
fi

git -C "$top" bundle create "$chroot/root/trajectory.bundle" HEAD 2>"$work/bundle.log" || {
    cat "$work/bundle.log" >&2
    exit 1
}
echo "test-fresh: git, a clone of $(git -C "$top" log -1 --format='%h %s' | cut -c1-72)"
# In a process namespace of its own, with a /proc of its own, as on a machine of its own: what
# runs elsewhere on this machine (an Orca of the same user, beside which the screen reader tests
# start none of their own) is not there to be seen, and whatever the command leaves running ends
# with it.
in_chroot() {
    unshare --pid --fork --kill-child --mount-proc="$chroot/proc" chroot "$chroot" \
        /usr/bin/env -i HOME=/root TERM="${TERM:-dumb}" NODE_EXTRA_CA_CERTS="$bundle" \
        PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin /bin/sh -c "$@"
}
in_chroot '
    set -e
    export DEBIAN_FRONTEND=noninteractive
    apt-get update
    apt-get install -q -y --no-install-recommends git
    git clone -q /root/trajectory.bundle /root/trajectory
    rm /root/trajectory.bundle
' >"$work/git.log" 2>&1 || {
    tail -n 30 "$work/git.log" >&2
    exit 1
}
# What apt reads from: the release, its updates and its security updates.
sed -n 's/^\(Get\|Hit\):[0-9]* \([^ ]* [^ ]*\) InRelease.*/test-fresh: apt: \2/p' "$work/git.log"

printf "test-fresh: %s\n" "$command"
status=0
in_chroot 'cd /root/trajectory && eval "$1"' sh "$command" || status=$?
printf "test-fresh: '%s' in a fresh %s exited with status %s\n" "$command" "$label" "$status"
exit "$status"
