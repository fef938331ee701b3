# SPDX-License-Identifier: MIT
# A fresh, minimal Debian 12 (debootstrap --variant=minbase) to build or test in, for
# packaging/linux/debian-chroot-build.sh and tools/test-fresh.sh, which source this file. Needs
# root and Debian's archive: DEBIAN_MIRROR (default http://deb.debian.org/debian) and
# DEBIAN_SECURITY_MIRROR (default http://deb.debian.org/debian-security).
#
#   chroot_scratch NAME      sets work to a new scratch folder (named after NAME) and chroot to
#                            the chroot's place in it; both are removed (chroot_remove) when the
#                            script ends, also on Ctrl+C and TERM
#   chroot_make ROOT LOG     makes the system in ROOT (debootstrap's output in LOG, its end
#                            printed when it fails), with apt sources as a Debian 12 installation
#                            has them: the release, its updates and its security updates
#   chroot_mount ROOT FS...  mounts the named ones of proc, sys, dev, dev/pts and dev/shm
#   chroot_release ROOT      ends what still runs with ROOT as its root, unmounts everything
#                            mounted under ROOT, and fails while anything stays mounted there
#   chroot_remove WORK ROOT  chroot_release, then removes WORK (which holds ROOT), never crossing
#                            into another file system

chroot_mirror=${DEBIAN_MIRROR:-http://deb.debian.org/debian}
chroot_security=${DEBIAN_SECURITY_MIRROR:-http://deb.debian.org/debian-security}

chroot_scratch() {
    work=$(mktemp -d "${TMPDIR:-/tmp}/$1.XXXXXX")
    chroot=$work/chroot
    trap 'chroot_remove "$work" "$chroot"' EXIT
    trap 'exit 130' INT
    trap 'exit 143' TERM HUP
}

chroot_make() {
    debootstrap --variant=minbase bookworm "$1" "$chroot_mirror" >"$2" 2>&1 || {
        tail -n 30 "$2" >&2
        return 1
    }
    cat >"$1/etc/apt/sources.list" <<SOURCES
deb $chroot_mirror bookworm main
deb $chroot_mirror bookworm-updates main
deb $chroot_security bookworm-security main
SOURCES
}

chroot_mount() {
    root=$1
    shift
    for fs in "$@"; do
        mkdir -p "$root/$fs"
        case $fs in
            proc) mount -t proc -o nosuid,noexec,nodev proc "$root/proc" ;;
            sys) mount -t sysfs -o nosuid,noexec,nodev,ro sysfs "$root/sys" ;;
            dev) mount -t devtmpfs -o mode=0755,nosuid devtmpfs "$root/dev" ;;
            # A devpts of its own, which the chroot's /dev/ptmx opens.
            dev/pts) mount -t devpts -o newinstance,ptmxmode=0666,mode=0620,gid=5,nosuid,noexec \
                devpts "$root/dev/pts" ;;
            dev/shm) mount -t tmpfs -o mode=1777,nosuid,nodev shm "$root/dev/shm" ;;
            *)
                echo "chroot_mount: no file system '$fs'" >&2
                return 1
                ;;
        esac
    done
}

# The mount points at ROOT or under it, deepest first.
chroot_mounts() {
    awk -v root="$1" '$2 == root || index($2, root "/") == 1 { print $2 }' /proc/self/mounts |
        sort -r
}

chroot_release() {
    [ -d "$1" ] || return 0
    root=$(cd "$1" && pwd -P)
    # What a test left running there (a D-Bus daemon, an X server, a wineserver) holds its mounts.
    for signal in TERM KILL; do
        found=""
        for p in /proc/[0-9]*; do
            if [ "$(readlink "$p/root" 2>/dev/null)" = "$root" ]; then
                kill -s "$signal" "${p#/proc/}" 2>/dev/null || true
                found=yes
            fi
        done
        [ -z "$found" ] || sleep 2
    done
    for m in $(chroot_mounts "$root"); do
        umount "$m" 2>/dev/null || umount -l "$m"
    done
    if [ -n "$(chroot_mounts "$root")" ]; then
        echo "chroot: still mounted, left in place:" $(chroot_mounts "$root") >&2
        return 1
    fi
}

chroot_remove() {
    chroot_release "$2" && rm -rf --one-file-system "$1"
}
