# SPDX-License-Identifier: MIT
"""The Windows packages under Wine, in the test run's own prefix. The installer carries its version,
the program's icon and a request for elevation; it installs silently over an earlier version (whose
file that this version lacks goes), registers the program with every value "Apps & features" reads,
puts a shortcut in the Start menu, installs again over itself, and its silent uninstaller leaves the
prefix as it found it. The portable .zip holds exactly its three files, and its program starts from
a folder whose path has spaces and Cyrillic letters."""

import argparse
import os
import re
import shutil
import struct
import subprocess
import sys
import unittest
import zipfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from xdisplay import wait_for  # noqa: E402

ARGS = None
UNINSTALL = r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall"
KEY = UNINSTALL + r"\trajectory"
# A 32-bit prefix: its Program Files and the all-users Start menu.
PROGRAM_FILES = r"C:\Program Files"
INSTALL_DIR = PROGRAM_FILES + r"\trajectory"
PROGRAM_DATA = r"C:\ProgramData"
START_MENU = PROGRAM_DATA + r"\Microsoft\Windows\Start Menu\Programs"
SHORTCUT = START_MENU + r"\trajectory.lnk"
INSTALLED_FILES = {"trajectory.exe", "LICENSE.txt", "uninstall.exe"}
ZIP_FILES = {"trajectory.exe", "LICENSE.txt", "README.txt"}
# Bounds for waiting on a shared machine; no result depends on how long anything took.
POLL_SECONDS = 120


class Wine:
    """Runs Windows programs in the prefix and on the display that the test run set up
    (tests/wine/Wine.cmake), through its runner, which waits for the program and not for what it
    leaves running in the background."""

    def __init__(self):
        self.prefix = os.environ.get("WINEPREFIX", "")
        self.runner = os.environ.get("TRAJECTORY_WINE_RUN_EXE", "")
        if not self.prefix or not self.runner or not os.environ.get("DISPLAY"):
            raise RuntimeError("run this test with ctest: it needs the test run's Wine prefix "
                               "and display")

    def run(self, program, *args, timeout=300):
        return subprocess.run([self.runner, program, *args], capture_output=True,
                              timeout=timeout)

    def unix(self, path):
        """The Linux path of a C:\\ path in the prefix."""
        assert path[:3].upper() == "C:\\", path
        return os.path.join(self.prefix, "drive_c", *path[3:].split("\\"))

    def registry_values(self, key):
        """The values of a key as {name: (type, data)}, or None when the key is missing."""
        result = self.run("reg.exe", "query", key)
        if result.returncode != 0:
            return None
        values = {}
        for line in result.stdout.decode("utf-8", "replace").splitlines():
            m = re.match(r"^\s+(\S+)\s+(REG_\w+)\s*(.*?)\s*$", line)
            if m:
                values[m.group(1)] = (m.group(2), m.group(3))
        return values

    def registry_subkeys(self, key):
        result = self.run("reg.exe", "query", key)
        lines = result.stdout.decode("utf-8", "replace").splitlines()
        return {line.strip() for line in lines if line.startswith("HKEY_")} - {
            "HKEY_LOCAL_MACHINE" + key[len("HKLM"):]}

    def check(self, *args):
        result = self.run(ARGS.check, *args)
        return result.returncode, result.stdout.decode("utf-8", "replace").replace("\r\n", "\n")


def icon_sizes(ico):
    """The images of an .ico file as winpkg_check prints them: "16x16x32 32x32x32 ..."."""
    with open(ico, "rb") as f:
        data = f.read()
    _, _, count = struct.unpack_from("<HHH", data)
    sizes = []
    for i in range(count):
        width, height, _, _, _, bits, _, _ = struct.unpack_from("<BBBBHHII", data, 6 + 16 * i)
        sizes.append(f"{width or 256}x{height or 256}x{bits}")
    return " ".join(sizes)


def to_windows(path):
    """A Linux path as Wine's Z: drive shows it."""
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def wait_until(probe, what):
    wait_for(probe, POLL_SECONDS, what, interval=0.2)


def assert_shows_its_window(test, wine, program):
    """The installed program, started from its folder, shows Form1 and ends with status 0."""
    status, out = wine.check("run", program)
    test.assertEqual(status, 0, out)
    test.assertIn('window TForm1 "Form1"', out)
    test.assertIn("exit 0", out)


def tree(root):
    """Every file and folder under root, as paths relative to it."""
    found = set()
    for folder, dirs, files in os.walk(root):
        rel = os.path.relpath(folder, root)
        found.update(os.path.normpath(os.path.join(rel, name)) for name in dirs + files)
    return found


WINE = None


def setUpModule():
    global WINE
    WINE = Wine()


class Installer(unittest.TestCase):
    """One installation's life, in order: the steps share the prefix."""

    @classmethod
    def setUpClass(cls):
        cls.wine = WINE
        # Make sure the prefix exists, then note what it holds before anything is installed.
        cls.wine.run("cmd.exe", "/c", "exit")
        if cls.wine.registry_values(KEY) is not None:
            raise RuntimeError("trajectory is installed in this prefix already: not a fresh one")
        cls.program_files_before = tree(cls.wine.unix(PROGRAM_FILES))
        cls.start_menu_before = tree(cls.wine.unix(START_MENU))
        cls.program_data_before = tree(cls.wine.unix(PROGRAM_DATA))
        cls.uninstall_keys_before = cls.wine.registry_subkeys(UNINSTALL)
        with zipfile.ZipFile(ARGS.zip) as z:
            cls.program_bytes = z.read("trajectory.exe")

    def install(self, installer):
        result = self.wine.run(installer, "/S")
        self.assertEqual(result.returncode, 0, result.stderr.decode("utf-8", "replace"))

    def assert_installed(self, version):
        folder = self.wine.unix(INSTALL_DIR)
        self.assertEqual(set(os.listdir(folder)), INSTALLED_FILES)
        with open(os.path.join(folder, "trajectory.exe"), "rb") as f:
            self.assertEqual(f.read(), self.program_bytes, "the program is not this build's")

        status, out = self.wine.check("shortcut", SHORTCUT)
        self.assertEqual(status, 0, out)
        program = INSTALL_DIR + r"\trajectory.exe"
        self.assertIn(f"target={program}\n", out)
        self.assertIn(f"folder={INSTALL_DIR}\n", out)
        self.assertIn(f"icon={program},0\n", out)

        values = self.wine.registry_values(KEY)
        self.assertIsNotNone(values, "no uninstall entry")
        uninstaller = f'"{INSTALL_DIR}\\uninstall.exe"'
        expected = {
            "DisplayName": ("REG_SZ", "trajectory"),
            "DisplayVersion": ("REG_SZ", version),
            "Publisher": ("REG_SZ", "The trajectory developers"),
            "DisplayIcon": ("REG_SZ", program + ",0"),
            "UninstallString": ("REG_SZ", uninstaller),
            "QuietUninstallString": ("REG_SZ", uninstaller + " /S"),
            "NoModify": ("REG_DWORD", "0x1"),
            "NoRepair": ("REG_DWORD", "0x1"),
        }
        for name, value in expected.items():
            self.assertEqual(values.get(name), value, name)
        kind, size = values["EstimatedSize"]
        self.assertEqual(kind, "REG_DWORD")
        total = sum(os.path.getsize(os.path.join(folder, f)) for f in INSTALLED_FILES)
        self.assertAlmostEqual(int(size, 16), total / 1024, delta=len(INSTALLED_FILES))

        # One program, one shortcut, one entry, however often it was installed.
        self.assertEqual(self.wine.registry_subkeys(UNINSTALL) - self.uninstall_keys_before,
                         {"HKEY_LOCAL_MACHINE" + KEY[len("HKLM"):]})
        self.assertEqual(tree(self.wine.unix(PROGRAM_FILES)) - self.program_files_before,
                         {"trajectory"} | {os.path.join("trajectory", f) for f in INSTALLED_FILES})
        self.assertEqual(tree(self.wine.unix(START_MENU)) - self.start_menu_before,
                         {"trajectory.lnk"})

    def test_0_installer_carries_its_version_and_the_icon(self):
        status, out = self.wine.check("version", to_windows(ARGS.installer))
        self.assertEqual(status, 0, out)
        major, minor, patch = ARGS.version.split(".")
        self.assertIn(f"FileVersion={major}.{minor}.{patch}.0\n", out)
        self.assertIn(f"ProductVersion={ARGS.version}\n", out)
        self.assertIn("ProductName=trajectory\n", out)
        self.assertIn("CompanyName=The trajectory developers\n", out)
        self.assertIn(f"icon={icon_sizes(ARGS.icon)}\n", out)

    def test_0_installer_asks_for_elevation_and_the_program_does_not(self):
        for exe, level in ((to_windows(ARGS.installer), "requireAdministrator"),
                           (to_windows(ARGS.program), "asInvoker")):
            status, out = self.wine.check("manifest", exe)
            self.assertEqual(status, 0, out)
            self.assertRegex(out, rf'requestedExecutionLevel\s+level="{level}"', exe)

    def test_1_upgrades_an_earlier_version_in_place(self):
        self.install(ARGS.earlier_installer)
        self.assertEqual(self.wine.registry_values(KEY)["DisplayVersion"][1], ARGS.earlier_version)
        self.assertIn("earlier.txt", os.listdir(self.wine.unix(INSTALL_DIR)))
        self.install(ARGS.installer)
        self.assert_installed(ARGS.version)

    def test_2_installed_program_shows_its_window(self):
        assert_shows_its_window(self, self.wine, INSTALL_DIR + r"\trajectory.exe")

    def test_3_installing_again_changes_nothing(self):
        self.install(ARGS.installer)
        self.assert_installed(ARGS.version)

    def test_4_silent_uninstall_leaves_the_prefix_as_it_was(self):
        _, command = self.wine.registry_values(KEY)["QuietUninstallString"]
        m = re.fullmatch(r'"([^"]+)"\s*(.*)', command)
        self.assertIsNotNone(m, command)
        result = self.wine.run(m.group(1), *m.group(2).split())
        self.assertEqual(result.returncode, 0, result.stderr.decode("utf-8", "replace"))
        # The uninstaller goes on from a copy of itself in the temporary folder and returns at
        # once; the entry is the last thing it removes.
        wait_until(lambda: self.wine.registry_values(KEY) is None, "the entry is gone")
        self.assertFalse(os.path.exists(self.wine.unix(INSTALL_DIR)), "the folder is still there")
        self.assertEqual(tree(self.wine.unix(PROGRAM_FILES)), self.program_files_before)
        # The Start menu lies in ProgramData. What the uninstaller leaves is its copy in the
        # temporary folder, which Windows deletes at the next restart.
        self.assertEqual(tree(self.wine.unix(PROGRAM_DATA)), self.program_data_before)
        self.assertEqual(self.wine.registry_subkeys(UNINSTALL), self.uninstall_keys_before)


    def test_5_uninstall_keeps_the_users_own_files(self):
        self.install(ARGS.installer)
        folder = self.wine.unix(INSTALL_DIR)
        with open(os.path.join(folder, "notes.txt"), "w") as f:
            f.write("the user's, not the installer's\n")
        self.addCleanup(shutil.rmtree, folder, ignore_errors=True)
        result = self.wine.run(INSTALL_DIR + r"\uninstall.exe", "/S")
        self.assertEqual(result.returncode, 0, result.stderr.decode("utf-8", "replace"))
        wait_until(lambda: self.wine.registry_values(KEY) is None, "the entry is gone")
        self.assertEqual(os.listdir(folder), ["notes.txt"])
        self.assertFalse(os.path.exists(self.wine.unix(SHORTCUT)))


class PortableZip(unittest.TestCase):
    def test_holds_exactly_the_program_the_licence_and_the_readme(self):
        with zipfile.ZipFile(ARGS.zip) as z:
            self.assertEqual(set(z.namelist()), ZIP_FILES)
            self.assertEqual(len(z.namelist()), len(ZIP_FILES))
            readme = z.read("README.txt").decode("ascii")
            self.assertNotIn("\n", readme.replace("\r\n", ""), "Windows line ends")
            self.assertIn(ARGS.version, readme)

    def test_program_starts_from_a_folder_with_spaces_and_cyrillic(self):
        wine = WINE
        folder = r"C:\Portable programs\Траектория полёта " + ARGS.version
        unix = wine.unix(folder)
        self.addCleanup(shutil.rmtree, wine.unix(r"C:\Portable programs"), ignore_errors=True)
        with zipfile.ZipFile(ARGS.zip) as z:
            z.extractall(unix)
        status, out = wine.check("run", folder + r"\trajectory.exe")
        self.assertEqual(status, 0, out)
        self.assertIn('window TForm1 "Form1"', out)
        self.assertIn("exit 0", out)


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    for option in ("installer", "earlier-installer", "earlier-version", "zip", "check", "version",
                   "icon", "program"):
        parser.add_argument("--" + option, required=True)
    ARGS, rest = parser.parse_known_args()
    unittest.main(argv=[sys.argv[0], *rest], verbosity=2, failfast=True)
