# SPDX-License-Identifier: MIT
"""An independent model of one press of the calculator, for deriving test cases whose angle list
hangs on the last bits of L.

Every operation is done exactly in rational arithmetic and then rounded (to nearest, ties to
even) to a binary format with P significand bits: 64 for the x87 extended format, 113 for IEEE
binary128. tan and cos come from mpmath at 80 digits (python3-mpmath), rounded the same way. The
three field texts are read exactly, rounded to the extended format and then to double, as the
calculator stores them.

    python3 tools/angle_scan_model.py 20 30 4.124081263576351

prints the qualifying angles for both formats, with the exact constants, with G or PI as double
values, and with L compared before its rounding to double.
"""

import math
import sys
from fractions import Fraction

import mpmath

mpmath.mp.dps = 80


class Overflow(Exception):
    pass


def rounded(x, p, emin=-16382):
    x = Fraction(x)
    if x == 0:
        return x
    sign = -1 if x < 0 else 1
    a = abs(x)
    e = a.numerator.bit_length() - a.denominator.bit_length()
    while Fraction(2) ** e > a:
        e -= 1
    while Fraction(2) ** (e + 1) <= a:
        e += 1
    quantum = Fraction(2) ** (max(e, emin) - p + 1)
    n = a / quantum
    whole = n.numerator // n.denominator
    rest = n - whole
    if rest > Fraction(1, 2) or (rest == Fraction(1, 2) and whole % 2 == 1):
        whole += 1
    return sign * whole * quantum


def to_double(x):
    v = rounded(x, 53, -1022)
    if abs(v) >= Fraction(2) ** 1024:
        raise Overflow()
    return v


def function(f, x, p):
    return rounded(Fraction(str(f(mpmath.mpf(x.numerator) / x.denominator))), p)


def press(v0, s, h, p=64, g_double=False, pi_double=False, unrounded=False):
    ext = lambda x: rounded(x, p)
    V0, S, H = (to_double(ext(Fraction(t))) for t in (v0, s, h))
    G = to_double(Fraction("9.81")) if g_double else ext(Fraction("9.81"))
    PI = to_double(Fraction("3.14")) if pi_double else ext(Fraction("3.14"))
    q = ext(ext(S * S) * G)
    angles = []
    for A in range(91):
        x = ext(ext(A * PI) / 180)
        tp = ext(function(mpmath.tan, x, p) * S)
        c = ext(function(mpmath.cos, x, p) * V0)
        d = ext(ext(c * c) * 2)
        lx = ext(tp - ext(q / d))
        L = lx if unrounded else to_double(lx)
        if 0 < L < H:
            angles.append(A)
    return angles


if __name__ == "__main__":
    v0, s, h = sys.argv[1:4]
    for p in (64, 113):
        for name, options in (("exact constants", {}), ("G as double", {"g_double": True}),
                              ("PI as double", {"pi_double": True}),
                              ("L unrounded", {"unrounded": True})):
            try:
                print(f"{p:3} bits, {name:15}: {press(v0, s, h, p, **options)}")
            except Overflow:
                print(f"{p:3} bits, {name:15}: overflow")
