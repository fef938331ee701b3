# SPDX-License-Identifier: MIT
"""What the end-to-end tests of the Linux and the Windows program expect alike: the angles a
press appends to Label8."""


def angles(*ranges):
    """What a press appends to Label8 for the given (first, last) ranges of whole degrees: each
    angle after one space."""
    return "".join(f" {a}" for first, last in ranges for a in range(first, last + 1))
