# SPDX-License-Identifier: MIT
"""The Debian packages: the source package built from this tree by Debian's own tools
(packaging/linux/debian-build.sh: dpkg-buildpackage -us -uc), the .dsc, the .changes and the .deb
checked with lintian, the .deb unpacked into a scratch root, its metadata validated, the
program's hardening checked, the installed program started under Xvfb until its window shows,
and the package's own autopkgtest run against it."""

import gzip
import json
import os
import re
import subprocess
import sys
import tarfile
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "e2e"))
from session import CLIENT, Session  # noqa: E402

BUILD_DIR = None
VERSION = None
SOURCE_DIR = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
APP_ID = "org.trajectory.Trajectory"


class Package(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.scratch = tempfile.TemporaryDirectory(prefix="trajectory-package-")
        out = os.path.join(cls.scratch.name, "out")
        subprocess.run([os.path.join(SOURCE_DIR, "packaging", "linux", "debian-build.sh"), out],
                       check=True, stdout=subprocess.DEVNULL)
        cls.out = out

        def only(suffix):
            (name,) = [f for f in os.listdir(out) if f.endswith(suffix)]
            return os.path.join(out, name)

        (cls.deb,) = [os.path.join(out, f) for f in os.listdir(out)
                      if f.endswith(".deb") and "-dbgsym_" not in f]
        cls.dsc = only(".dsc")
        cls.changes = only(".changes")
        cls.debian_tar = only(".debian.tar.xz")
        cls.root = os.path.join(cls.scratch.name, "root")
        subprocess.run(["dpkg-deb", "-x", cls.deb, cls.root], check=True)

    @classmethod
    def tearDownClass(cls):
        cls.scratch.cleanup()

    def path(self, *parts):
        return os.path.join(self.root, "usr", *parts)

    def test_installs_program_entry_metadata_and_icons(self):
        self.assertTrue(os.access(self.path("bin", "trajectory"), os.X_OK))
        for size in (16, 32, 48, 64, 128, 256):
            self.assertTrue(os.path.isfile(self.path(
                "share", "icons", "hicolor", f"{size}x{size}", "apps", APP_ID + ".png")))
        self.assertTrue(os.path.isfile(self.path(
            "share", "icons", "hicolor", "scalable", "apps", APP_ID + ".svg")))
        desktop = self.path("share", "applications", APP_ID + ".desktop")
        # Not even a hint: each one is something a menu or a software centre shows wrongly (an
        # entry with two main categories, for one, is listed twice in the menu).
        result = subprocess.run(["desktop-file-validate", desktop], capture_output=True,
                                text=True)
        self.assertEqual((result.returncode, result.stdout + result.stderr), (0, ""))
        with open(desktop) as f:
            entry = f.read()
        self.assertIn(f"Icon={APP_ID}\n", entry)
        for key in ("Name[ru]=", "Comment[ru]=", "StartupWMClass="):
            self.assertIn("\n" + key, entry)
        subprocess.run(["appstreamcli", "validate", "--no-net",
                        self.path("share", "metainfo", APP_ID + ".metainfo.xml")],
                       check=True, stdout=subprocess.DEVNULL)

    def test_lintian_finds_no_error_or_warning(self):
        for package in (self.dsc, self.changes, self.deb):
            result = subprocess.run(["lintian", "--fail-on", "error,warning", package],
                                    capture_output=True, text=True)
            report = [line for line in result.stdout.splitlines() if re.match(r"[EW]: ", line)]
            self.assertEqual((result.returncode, report), (0, []),
                             package + ":\n" + result.stdout + result.stderr)

    def test_source_package_holds_the_debian_folder(self):
        with open(self.dsc) as f:
            dsc = f.read()
        self.assertRegex(dsc, r"(?m)^Format: 3\.0 \(quilt\)$")
        self.assertRegex(dsc, r"(?m)^Testsuite: autopkgtest$")
        self.assertRegex(dsc, r"(?m)^Build-Depends: debhelper-compat \(= 13\),")
        with tarfile.open(self.debian_tar) as t:
            names = set(t.getnames())
        for name in ("control", "rules", "copyright", "changelog", "source/format",
                     "upstream/metadata", "tests/control", "tests/empty-press"):
            self.assertIn("debian/" + name, names)

    def test_every_part_carries_the_one_version(self):
        # The project's version, with a Debian revision.
        version = self.field("Version")
        self.assertRegex(version, rf"^{re.escape(VERSION)}-\d+$")
        with gzip.open(self.path("share", "doc", "trajectory", "changelog.Debian.gz"), "rt") as f:
            self.assertTrue(f.readline().startswith(f"trajectory ({version}) "))
        with gzip.open(self.path("share", "man", "man1", "trajectory.1.gz"), "rt") as f:
            self.assertIn(f'"trajectory {VERSION}"', f.read())
        with open(self.path("share", "metainfo", APP_ID + ".metainfo.xml")) as f:
            self.assertIn(f'<release version="{VERSION}" ', f.read())

    def test_autopkgtest_passes_on_the_installed_program(self):
        env = dict(os.environ, PATH=self.path("bin") + os.pathsep + os.environ["PATH"])
        env.pop("DISPLAY", None)
        result = subprocess.run([os.path.join(SOURCE_DIR, "debian", "tests", "empty-press")],
                                env=env, capture_output=True, text=True, timeout=120)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        self.assertIn("exit status 0", result.stdout)

    def test_copyright_is_machine_readable_mit(self):
        with open(self.path("share", "doc", "trajectory", "copyright")) as f:
            text = f.read()
        self.assertTrue(text.startswith(
            "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"))
        self.assertIn("\nLicense: MIT\n", text)

    def test_program_is_hardened(self):
        # What Debian's hardening-check looks for, read with binutils' readelf: a position-
        # independent executable, immediate binding, read-only relocations and the stack
        # protector. _FORTIFY_SOURCE leaves no mark when no call needs a checked variant (the
        # program's only candidates are memcpy and memmove on sizes the compiler knows), so it
        # is checked where it is given, in the compile commands.
        program = self.path("bin", "trajectory")

        def readelf(option):
            return subprocess.run(["readelf", "--wide", option, program], check=True,
                                  capture_output=True, text=True).stdout

        self.assertRegex(readelf("--file-header"), r"Type:\s+DYN \(Position-Independent")
        dynamic = readelf("--dynamic")
        self.assertRegex(dynamic, r"\(FLAGS_1\)\s+Flags:.*\bNOW\b.*\bPIE\b")
        self.assertRegex(dynamic, r"\(FLAGS\)\s+.*\bBIND_NOW\b")
        self.assertIn(" GNU_RELRO ", readelf("--program-headers"))
        self.assertIn(" __stack_chk_fail", readelf("--dyn-syms"))
        with open(os.path.join(BUILD_DIR, "compile_commands.json")) as f:
            commands = [c["command"] for c in json.load(f)
                        if os.sep + "src" + os.sep in c["file"]]
        self.assertTrue(commands)
        for command in commands:
            self.assertIn("-D_FORTIFY_SOURCE=", command)
            self.assertIn("-fstack-protector-strong", command)

    def field(self, name):
        return subprocess.run(["dpkg-deb", "-f", self.deb, name], check=True,
                              capture_output=True, text=True).stdout.strip()

    def test_declares_what_it_needs(self):
        depends = self.field("Depends")
        for package in ("libqt6widgets6", "qt6-qpa-plugins", "libc6"):
            self.assertIn(package, depends)

    def test_installed_program_shows_its_window(self):
        session = Session()
        try:
            process = session.start(self.path("bin", "trajectory"))
            app = session.application()
            session.window(app, "Form1")
            self.assertEqual(session.window_geometry("Form1"), CLIENT)
            # A dock groups the window under the entry whose StartupWMClass is its class.
            with open(self.path("share", "applications", APP_ID + ".desktop")) as f:
                (wm_class,) = re.findall(r"^StartupWMClass=(.*)$", f.read(), re.M)
            self.assertEqual(session.window_class("Form1"), wm_class)
            process.kill()
            process.wait(10)
        finally:
            session.close()


if __name__ == "__main__":
    BUILD_DIR = sys.argv.pop(1)
    VERSION = sys.argv.pop(1)
    unittest.main(verbosity=2)
