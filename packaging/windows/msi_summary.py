#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Pins what wixl leaves to chance in an MSI's summary information, in place:

    msi_summary.py PACKAGE.msi PACKAGE_CODE SECONDS

wixl gives every package a random package code (the "revision number") and the time it ran as its
creation and last-saved times. This sets the package code to PACKAGE_CODE and both times to SECONDS
since 1970 (SOURCE_DATE_EPOCH), so that the same sources give the same bytes. The stream keeps its
size: a package code is always 38 characters and a FILETIME 8 bytes."""

import struct
import sys

import olefile

SUMMARY = "\x05SummaryInformation"
PID_REVNUMBER = 9
PID_CREATE_DTM = 12
PID_LASTSAVE_DTM = 13
VT_LPSTR = 30
VT_FILETIME = 64
# 100-nanosecond intervals between 1601-01-01 (FILETIME's epoch) and 1970-01-01.
EPOCH_AS_FILETIME = 116444736000000000


def pin(path, package_code, seconds):
    code = package_code.upper().encode("ascii")
    if len(code) != 38 or not (code.startswith(b"{") and code.endswith(b"}")):
        raise SystemExit(f"msi_summary.py: {package_code} is not a {{GUID}}")
    filetime = struct.pack("<Q", EPOCH_AS_FILETIME + seconds * 10_000_000)

    ole = olefile.OleFileIO(path, write_mode=True)
    try:
        data = bytearray(ole.openstream(SUMMARY).read())
        # The property set: a 28-byte header, one (FMTID, offset) pair, then the section: its size,
        # the number of properties and a (property id, offset) pair for each.
        (section,) = struct.unpack_from("<I", data, 28 + 16)
        _, count = struct.unpack_from("<II", data, section)
        found = set()
        for i in range(count):
            pid, offset = struct.unpack_from("<II", data, section + 8 + 8 * i)
            at = section + offset
            (kind,) = struct.unpack_from("<I", data, at)
            if pid == PID_REVNUMBER and kind == VT_LPSTR:
                (length,) = struct.unpack_from("<I", data, at + 4)
                if length < 38:
                    raise SystemExit(f"msi_summary.py: {path}: package code of {length} bytes")
                data[at + 8:at + 8 + 38] = code
                found.add(pid)
            elif pid in (PID_CREATE_DTM, PID_LASTSAVE_DTM) and kind == VT_FILETIME:
                data[at + 4:at + 12] = filetime
                found.add(pid)
        if found != {PID_REVNUMBER, PID_CREATE_DTM, PID_LASTSAVE_DTM}:
            raise SystemExit(f"msi_summary.py: {path}: no package code or times to pin")
        ole.write_stream(SUMMARY, bytes(data))
    finally:
        ole.close()


if __name__ == "__main__":
    if len(sys.argv) != 4:
        raise SystemExit(__doc__)
    pin(sys.argv[1], sys.argv[2], int(sys.argv[3]))
