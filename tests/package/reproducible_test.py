# SPDX-License-Identifier: MIT
"""Builds every release artefact twice from the same sources and checks that the two builds are
byte for byte the same (packaging/release.sh: the .deb, the source package, trajectory.exe, the
setup program, the MSI, the .zip, the web page where there is one).

    reproducible_test.py [--junit FILE]

The two builds differ in everything that must not matter: the folder of the sources and of the
build (other names, other depths), the time they run at (one after the other), the umask (022 and
077, and the sources unpacked under it), the locale (C.UTF-8 and de_DE.UTF-8) and the time zone
(UTC and UTC+14). The first builds from a copy of this tree's files, the second from the tree that
`dpkg-source -x` unpacks from the first release's .dsc, as anyone rebuilding the release from its
source package would. Neither copy is a git checkout: both take SOURCE_DATE_EPOCH from the newest
debian/changelog entry, unless it is set. When an artefact differs, diffoscope's report on the two
says where."""

import argparse
import os
import re
import subprocess
import sys
import tempfile
import time
import xml.etree.ElementTree as ET

TOP = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
sys.path.insert(0, os.path.join(TOP, "packaging"))
import source_tree  # noqa: E402

# The program inside the .zip and the installers, compared on its own too.
EXE = os.path.join("windows", "packaging", "windows", "stage", "trajectory.exe")
VARIATIONS = [
    {"folder": "first", "umask": 0o022, "LC_ALL": "C.UTF-8", "TZ": "UTC"},
    {"folder": os.path.join("second-build", "of", "the", "same", "commit"), "umask": 0o077,
     "LC_ALL": "de_DE.UTF-8", "TZ": "Pacific/Kiritimati"},
]
DIFFOSCOPE_LINES = 400
# What every release holds (SHA256SUMS lists each of them).
RELEASE = [r"trajectory_\d+\.\d+\.\d+-\d+_amd64\.deb", r"trajectory_.*\.dsc",
           r"trajectory_.*\.orig\.tar\.xz", r"trajectory_.*\.debian\.tar\.xz",
           r"trajectory-.*-setup\.exe", r"trajectory-.*\.msi", r"trajectory-.*-win32\.zip"]


def copy_tree(root, umask, dsc):
    """The sources to build from, in ROOT/trajectory: this tree's files, or the tree that
    dpkg-source unpacks from DSC. Either copy takes its permissions from the umask."""
    src = os.path.join(root, "trajectory")
    os.makedirs(root)
    if dsc:
        result = subprocess.run(["sh", "-c", f'{umask} && dpkg-source -x "$0" "$1"', dsc, src],
                                capture_output=True, text=True)
        if result.returncode != 0:
            raise SystemExit(f"dpkg-source -x {dsc} fails:\n{result.stdout}{result.stderr}")
        return src
    os.makedirs(src)
    listing = os.path.join(root, "files")
    with open(listing, "wb") as f:
        f.write(b"".join(n.encode() + b"\0" for n in source_tree.files(TOP)))
    # tar keeps the executable bits and, like any copy, takes the other permissions from the umask.
    subprocess.run(["sh", "-c", f'{umask} && tar -C "$0" --null -T "$1" -cf - | tar -C "$2" '
                    f'--no-same-permissions -xf -', TOP, listing, src], check=True)
    return src


def build(scratch, variation, dsc=None):
    """Copies the sources under the variation's umask, then builds the release from the copy."""
    root = os.path.join(scratch, variation["folder"])
    out = os.path.join(root, "release")
    work = os.path.join(root, "work")
    env = dict(os.environ, LC_ALL=variation["LC_ALL"], LANG=variation["LC_ALL"],
               TZ=variation["TZ"], TMPDIR=root)
    env.pop("LANGUAGE", None)
    umask = f"umask {variation['umask']:03o}"
    src = copy_tree(root, umask, dsc)
    started = time.time()
    result = subprocess.run(["sh", "-c", f'{umask} && exec "$0" "$1" "$2"',
                             os.path.join(src, "packaging", "release.sh"), out, work],
                            env=env, capture_output=True, text=True)
    if result.returncode != 0:
        raise SystemExit(f"the build in {root} failed:\n{result.stdout}{result.stderr}")
    sums = {}
    with open(os.path.join(out, "SHA256SUMS")) as f:
        for line in f:
            digest, name = line.split()
            sums[name] = os.path.join(out, name)
    # What the release's readers are told to run.
    check = subprocess.run(["sha256sum", "--check", "--strict", "SHA256SUMS"], cwd=out,
                           capture_output=True, text=True)
    if check.returncode != 0:
        raise SystemExit(f"sha256sum -c fails in {out}:\n{check.stdout}{check.stderr}")
    expected = RELEASE + ([r"trajectory\.html"] if os.path.isdir(os.path.join(TOP, "src", "web"))
                          else [])
    missing = [p for p in expected if not any(re.fullmatch(p, name) for name in sums)]
    if missing:
        raise SystemExit(f"the release in {out} lacks {missing}: it has {sorted(sums)}")
    sums["trajectory.exe"] = os.path.join(work, EXE)
    print(f"built in {root} in {time.time() - started:.0f} s from "
          f"{os.path.basename(dsc) if dsc else 'a copy of ' + TOP} "
          f"(umask {variation['umask']:03o}, {variation['LC_ALL']}, TZ={variation['TZ']})")
    return sums


def sha256(path):
    return subprocess.run(["sha256sum", path], check=True, capture_output=True,
                          text=True).stdout.split()[0]


def diffoscope(a, b):
    result = subprocess.run(["diffoscope", "--no-progress", "--text", "-", a, b],
                            capture_output=True, text=True)
    lines = (result.stdout + result.stderr).splitlines()
    if len(lines) > DIFFOSCOPE_LINES:
        lines = lines[:DIFFOSCOPE_LINES] + [f"... ({len(lines) - DIFFOSCOPE_LINES} more lines)"]
    return "\n".join(lines)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--junit")
    args = parser.parse_args()
    with tempfile.TemporaryDirectory(prefix="trajectory-reproducible-") as scratch:
        first = build(scratch, VARIATIONS[0])
        dsc, = (path for name, path in first.items() if name.endswith(".dsc"))
        second = build(scratch, VARIATIONS[1], dsc)
        suite = ET.Element("testsuite", name="reproducible")
        failed = 0
        for name in sorted(set(first) | set(second)):
            case = ET.SubElement(suite, "testcase", name=f"same bytes: {name}",
                                 classname="reproducible", status="run")
            if name not in first or name not in second:
                message = f"{name} is made by one build only"
            elif sha256(first[name]) != sha256(second[name]):
                message = f"{name} differs between the two builds:\n" + diffoscope(
                    first[name], second[name])
            else:
                print(f"same: {sha256(first[name])}  {name}")
                continue
            failed += 1
            case.set("status", "fail")
            print(message)
            ET.SubElement(case, "failure", message=f"{name} differs").text = message
        suite.set("tests", str(len(suite)))
        suite.set("failures", str(failed))
        if args.junit:
            ET.ElementTree(suite).write(args.junit, encoding="utf-8", xml_declaration=True)
    if failed:
        print(f"{failed} artefact(s) differ between the two builds")
        return 1
    print("every artefact is the same in both builds")
    return 0


if __name__ == "__main__":
    sys.exit(main())
