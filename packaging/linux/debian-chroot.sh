# SPDX-License-Identifier: MIT
# A fresh, minimal system of one Debian release (debootstrap --variant=minbase) to build or test
# in, for packaging/linux/debian-chroot-build.sh and tools/test-fresh.sh, which source this file
# after setting top to the checkout. The releases are those that tools/debian-packages.txt serves
# (its "releases:" line). Needs root and Debian's archive: DEBIAN_MIRROR (default
# http://deb.debian.org/debian) and DEBIAN_SECURITY_MIRROR (default
# http://deb.debian.org/debian-security).
#
#   chroot_named_releases NAME  the code names that NAME stands for, one a line: a code name or a
#                            release number (trixie, 13) stands for itself, "all" for every release
#                            served, oldest first; any other NAME fails with one line that says
#                            what NAME may be
#   chroot_label RELEASE     "Debian 13 (trixie)" for trixie
#   chroot_scratch NAME      sets work to a new scratch folder (named after NAME) and chroot to
#                            the chroot's place in it; both are removed (chroot_remove) when the
#                            script ends, also on Ctrl+C and TERM
#   chroot_make RELEASE ROOT LOG  makes a system of RELEASE in ROOT (debootstrap's output in LOG,
#                            its end printed when it fails), with apt sources as that release's
#                            installer writes them: the release, its updates and its security
#                            updates
#   chroot_mount ROOT FS...  mounts the named ones of proc, sys, dev, dev/pts and dev/shm
#   chroot_release ROOT      ends what still runs with ROOT as its root, unmounts everything
#                            mounted under ROOT, and fails while anything stays mounted there
#   chroot_remove WORK ROOT  chroot_release, then removes WORK (which holds ROOT), never crossing
#                            into another file system

chroot_mirror=${DEBIAN_MIRROR:-http://deb.debian.org/debian}
chroot_security=${DEBIAN_SECURITY_MIRROR:-http://deb.debian.org/debian-security}

# "bookworm=12 trixie=13", oldest first.
chroot_served=$(sed -n 's/^releases:[[:space:]]*//p' "$top/tools/debian-packages.txt")

chroot_named_releases() {
    found=""
    for r in $chroot_served; do
        if [ "$1" = all ] || [ "$1" = "${r%%=*}" ] || [ "$1" = "${r#*=}" ]; then
            echo "${r%%=*}"
            found=yes
        fi
    done
    [ -n "$found" ] || {
        list=$(for r in $chroot_served; do printf '%s (%s), ' "${r%%=*}" "${r#*=}"; done)
        echo "chroot: no Debian release '$1'; one of ${list%, } or all" >&2
        return 1
    }
}

chroot_label() {
    for r in $chroot_served; do
        [ "${r%%=*}" != "$1" ] || echo "Debian ${r#*=} ($1)"
    done
}

chroot_scratch() {
    work=$(mktemp -d "${TMPDIR:-/tmp}/$1.XXXXXX")
    chroot=$work/chroot
    trap 'chroot_remove "$work" "$chroot"' EXIT
    trap 'exit 130' INT
    trap 'exit 143' TERM HUP
}

chroot_make() {
    release=$1
    debootstrap --variant=minbase "$release" "$2" "$chroot_mirror" >"$3" 2>&1 || {
        tail -n 30 "$3" >&2
        return 1
    }
    # debootstrap leaves a sources.list with the release alone. Debian 12's installer writes a
    # one-line sources.list; Debian 13's the deb822 debian.sources, with the archive's keyring
    # named (as both releases' installers do, the firmware section too).
    rm -f "$2/etc/apt/sources.list"
    case $release in
        bookworm)
            cat >"$2/etc/apt/sources.list" <<SOURCES
deb $chroot_mirror $release main non-free-firmware
deb $chroot_security $release-security main non-free-firmware
deb $chroot_mirror $release-updates main non-free-firmware
SOURCES
            ;;
        *)
            cat >"$2/etc/apt/sources.list.d/debian.sources" <<SOURCES
Types: deb
URIs: $chroot_mirror
Suites: $release $release-updates
Components: main non-free-firmware
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb
URIs: $chroot_security
Suites: $release-security
Components: main non-free-firmware
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SOURCES
            ;;
    esac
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
