# SPDX-License-Identifier: MIT
"""The MSI under Wine, in the test run's own prefix, as an administrator deploys it: msiexec
installs it silently over an earlier version (one entry left, the earlier files gone), with the
program, the Start-menu shortcut and every value "Apps & features" reads in place; the installed
program shows its window; the NSIS installer refuses while the MSI's trajectory is installed and the
MSI refuses while the NSIS installer's is; and a silent uninstall leaves Program Files, the Start
menu and the uninstall entries as they were. The package's identity is read with msitools: the
fixed UpgradeCode, and a product code derived from the version."""

import argparse
import os
import subprocess
import sys
import unittest
import uuid
import zipfile

sys.path.insert(0, os.path.dirname(__file__))
import winpkg_test  # noqa: E402
from winpkg_test import (PROGRAM_DATA, PROGRAM_FILES, START_MENU, UNINSTALL,  # noqa: E402
                         Wine, assert_shows_its_window, to_windows, tree, wait_until)

ARGS = None
INSTALL_DIR = PROGRAM_FILES + r"\trajectory"
NSIS_KEY = UNINSTALL + r"\trajectory"
INSTALLED_FILES = {"trajectory.exe", "LICENSE.txt"}
# msiexec's exit statuses: a launch condition refused (ERROR_INSTALL_FAILURE); the NSIS installer
# refuses with the one for another version of the product installed (ERROR_PRODUCT_VERSION).
# Wine passes a Windows exit status on to Linux, which keeps its low 8 bits.
ERROR_INSTALL_FAILURE = 1603 & 0xFF
ERROR_PRODUCT_VERSION = 1638 & 0xFF


def product_code(version):
    """The product code that the build derives from a version."""
    namespace = uuid.UUID(ARGS.upgrade_code)
    return "{" + str(uuid.uuid5(namespace, f"trajectory {version}")).upper() + "}"


def packed(code):
    """A {GUID} as Windows Installer's registry keys name it: each of the first three groups
    reversed, each byte of the last two with its hexadecimal digits swapped."""
    groups = code.strip("{}").split("-")
    rest = "".join(groups[3:])
    return "".join(g[::-1] for g in groups[:3]) + "".join(
        rest[i + 1] + rest[i] for i in range(0, len(rest), 2))


def msi_properties(msi):
    out = subprocess.run(["msiinfo", "export", msi, "Property"], check=True,
                         capture_output=True, text=True).stdout
    return dict(line.split("\t", 1) for line in out.splitlines()[3:] if "\t" in line)


class Msi(unittest.TestCase):
    """One deployment's life, in order: the steps share the prefix."""

    @classmethod
    def setUpClass(cls):
        cls.wine = Wine()
        cls.wine.run("cmd.exe", "/c", "exit")
        cls.program_files_before = tree(cls.wine.unix(PROGRAM_FILES))
        cls.program_data_before = tree(cls.wine.unix(PROGRAM_DATA))
        cls.uninstall_keys_before = cls.wine.registry_subkeys(UNINSTALL)
        cls.key = UNINSTALL + "\\" + product_code(ARGS.version)
        cls.earlier_key = UNINSTALL + "\\" + product_code(ARGS.earlier_version)
        if cls.wine.registry_values(cls.key) is not None:
            raise RuntimeError("trajectory is installed in this prefix already: not a fresh one")
        with zipfile.ZipFile(ARGS.zip) as z:
            cls.program_bytes = z.read("trajectory.exe")
        # The Start menu that ProgramMenuFolder is: for a per-machine package Windows takes the
        # all users' one; Wine's Windows Installer takes the installing user's. The shortcut must
        # be in the one and not the other.
        appdata = cls.wine.run("cmd.exe", "/c", "echo %APPDATA%").stdout.decode().strip()
        cls.user_start_menu = appdata + r"\Microsoft\Windows\Start Menu\Programs"
        cls.user_start_menu_before = tree(cls.wine.unix(cls.user_start_menu))

    def msiexec(self, *args):
        result = self.wine.run("msiexec.exe", *args, timeout=600)
        return result.returncode

    def new_uninstall_keys(self):
        return self.wine.registry_subkeys(UNINSTALL) - self.uninstall_keys_before

    def assert_installed(self):
        folder = self.wine.unix(INSTALL_DIR)
        self.assertEqual(set(os.listdir(folder)), INSTALLED_FILES)
        with open(os.path.join(folder, "trajectory.exe"), "rb") as f:
            self.assertEqual(f.read(), self.program_bytes, "the program is not this build's")

        shortcuts = [menu + r"\trajectory.lnk" for menu in (START_MENU, self.user_start_menu)
                     if os.path.exists(self.wine.unix(menu + r"\trajectory.lnk"))]
        self.assertEqual(len(shortcuts), 1, "one shortcut in one Start menu")
        status, out = self.wine.check("shortcut", shortcuts[0])
        self.assertEqual(status, 0, out)
        self.assertIn(f"target={INSTALL_DIR}\\trajectory.exe\n", out)
        # Windows Installer writes folders with their closing backslash.
        self.assertIn(f"folder={INSTALL_DIR}\\\n", out)
        # The icon that Windows Installer keeps for the product, also the one "Apps & features"
        # shows (the product's registration names it).
        code = product_code(ARGS.version)
        icon = rf"C:\windows\Installer\{code}\trajectory.ico"
        self.assertIn(f"icon={icon},0\n".lower(), out.lower())
        with open(self.wine.unix(icon), "rb") as f, open(ARGS.icon, "rb") as g:
            self.assertEqual(f.read(), g.read())
        product = self.wine.registry_values(
            r"HKLM\Software\Classes\Installer\Products" + "\\" + packed(code))
        self.assertIsNotNone(product, "the product is not registered per machine")
        self.assertEqual(product["ProductIcon"][1].lower(), icon.lower())

        values = self.wine.registry_values(self.key)
        self.assertIsNotNone(values, "no uninstall entry")
        expected = {
            "DisplayName": ("REG_SZ", "trajectory"),
            "DisplayVersion": ("REG_SZ", ARGS.version),
            "Publisher": ("REG_SZ", "The trajectory developers"),
            "NoModify": ("REG_DWORD", "0x1"),
            "NoRepair": ("REG_DWORD", "0x1"),
            "WindowsInstaller": ("REG_DWORD", "0x1"),
        }
        for name, value in expected.items():
            self.assertEqual(values.get(name), value, name)
        self.assertRegex(values["UninstallString"][1], rf"(?i)^msiexec(\.exe)? /[IX]{code}$")

        # One program, one shortcut, one entry.
        self.assertEqual(self.new_uninstall_keys(), {"HKEY_LOCAL_MACHINE" + self.key[4:]})
        self.assertEqual(tree(self.wine.unix(PROGRAM_FILES)) - self.program_files_before,
                         {"trajectory"} | {os.path.join("trajectory", f) for f in INSTALLED_FILES})
        new_files = ((tree(self.wine.unix(PROGRAM_DATA)) - self.program_data_before) |
                     (tree(self.wine.unix(self.user_start_menu)) - self.user_start_menu_before))
        self.assertEqual({os.path.basename(f) for f in new_files}, {"trajectory.lnk"})

    def test_0_package_identity(self):
        current = msi_properties(ARGS.msi)
        earlier = msi_properties(ARGS.earlier_msi)
        self.assertEqual(current["UpgradeCode"], ARGS.upgrade_code)
        self.assertEqual(earlier["UpgradeCode"], ARGS.upgrade_code)
        self.assertEqual(current["ProductCode"], product_code(ARGS.version))
        self.assertEqual(earlier["ProductCode"], product_code(ARGS.earlier_version))
        self.assertEqual(current["ProductVersion"], ARGS.version)
        for name, value in (("ALLUSERS", "1"), ("ARPNOMODIFY", "1"), ("ARPNOREPAIR", "1"),
                            ("Manufacturer", "The trajectory developers")):
            self.assertEqual(current.get(name), value, name)

    def test_1_upgrades_an_earlier_version_in_place(self):
        self.assertEqual(self.msiexec("/i", to_windows(ARGS.earlier_msi), "/qn"), 0)
        self.assertEqual(self.wine.registry_values(self.earlier_key)["DisplayVersion"][1],
                         ARGS.earlier_version)
        self.assertIn("earlier.txt", os.listdir(self.wine.unix(INSTALL_DIR)))
        self.assertEqual(self.msiexec("/i", to_windows(ARGS.msi), "/qn"), 0)
        self.assertIsNone(self.wine.registry_values(self.earlier_key))
        self.assert_installed()

    def test_2_installed_program_shows_its_window(self):
        assert_shows_its_window(self, self.wine, INSTALL_DIR + r"\trajectory.exe")

    def test_3_setup_program_refuses_while_the_msi_is_installed(self):
        result = self.wine.run(ARGS.installer, "/S")
        self.assertEqual(result.returncode, ERROR_PRODUCT_VERSION)
        self.assertIsNone(self.wine.registry_values(NSIS_KEY))
        self.assert_installed()

    def test_4_silent_uninstall_leaves_the_prefix_as_it_was(self):
        self.assertEqual(self.msiexec("/x", to_windows(ARGS.msi), "/qn"), 0)
        self.assertIsNone(self.wine.registry_values(self.key))
        self.assertFalse(os.path.exists(self.wine.unix(INSTALL_DIR)), "the folder is still there")
        self.assertEqual(tree(self.wine.unix(PROGRAM_FILES)), self.program_files_before)
        self.assertEqual(tree(self.wine.unix(PROGRAM_DATA)), self.program_data_before)
        self.assertEqual(tree(self.wine.unix(self.user_start_menu)), self.user_start_menu_before)
        self.assertEqual(self.wine.registry_subkeys(UNINSTALL), self.uninstall_keys_before)
        code = product_code(ARGS.version)
        self.assertFalse(os.path.exists(self.wine.unix(rf"C:\windows\Installer\{code}")))

    def test_5_msi_refuses_while_the_setup_program_is_installed(self):
        result = self.wine.run(ARGS.installer, "/S")
        self.assertEqual(result.returncode, 0)
        self.addCleanup(self.uninstall_setup_program)
        self.assertEqual(self.msiexec("/i", to_windows(ARGS.msi), "/qn"), ERROR_INSTALL_FAILURE)
        self.assertIsNone(self.wine.registry_values(self.key))
        self.assertEqual(set(os.listdir(self.wine.unix(INSTALL_DIR))),
                         {"trajectory.exe", "LICENSE.txt", "uninstall.exe"})

    def uninstall_setup_program(self):
        self.wine.run(INSTALL_DIR + r"\uninstall.exe", "/S")
        wait_until(lambda: self.wine.registry_values(NSIS_KEY) is None, "the entry is gone")


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    for option in ("msi", "earlier-msi", "earlier-version", "installer", "zip", "check",
                   "upgrade-code", "version", "icon"):
        parser.add_argument("--" + option, required=True)
    ARGS, rest = parser.parse_known_args()
    winpkg_test.ARGS = ARGS
    unittest.main(argv=[sys.argv[0], *rest], verbosity=2, failfast=True)
