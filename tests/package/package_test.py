# SPDX-License-Identifier: MIT
"""The Debian package: built with CPack from this build tree, unpacked into a scratch root, its
metadata validated, and the installed program started under Xvfb until its window shows."""

import os
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "e2e"))
from session import Session  # noqa: E402

BUILD_DIR = None
APP_ID = "org.trajectory.Trajectory"


class Package(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.scratch = tempfile.TemporaryDirectory(prefix="trajectory-package-")
        out = os.path.join(cls.scratch.name, "out")
        subprocess.run(["cpack", "--config", os.path.join(BUILD_DIR, "CPackConfig.cmake"),
                        "-B", out], check=True, stdout=subprocess.DEVNULL)
        (cls.deb,) = [os.path.join(out, f) for f in os.listdir(out) if f.endswith(".deb")]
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
        subprocess.run(["desktop-file-validate", desktop], check=True)
        with open(desktop) as f:
            entry = f.read()
        self.assertIn("Education;", entry)
        self.assertIn("Science;", entry)
        self.assertIn(f"Icon={APP_ID}\n", entry)
        subprocess.run(["appstreamcli", "validate", "--no-net",
                        self.path("share", "metainfo", APP_ID + ".metainfo.xml")],
                       check=True, stdout=subprocess.DEVNULL)

    def test_declares_what_it_needs(self):
        depends = subprocess.run(["dpkg-deb", "-f", self.deb, "Depends"], check=True,
                                 capture_output=True, text=True).stdout
        for package in ("libqt6widgets6", "qt6-qpa-plugins", "libc6"):
            self.assertIn(package, depends)

    def test_installed_program_shows_its_window(self):
        session = Session()
        try:
            process = session.start(self.path("bin", "trajectory"))
            app = session.application()
            session.window(app, "Form1")
            self.assertEqual(session.window_geometry("Form1"), (254, 132, 236, 263))
            process.kill()
            process.wait(10)
        finally:
            session.close()


if __name__ == "__main__":
    BUILD_DIR = sys.argv.pop(1)
    unittest.main(verbosity=2)
