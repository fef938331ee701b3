// SPDX-License-Identifier: MIT
// The figures of one launch angle's path, for a window that explains a press: where the body is
// at the gap's distance, when it gets there, its highest point, when and where it lands.
//
// With tan a and the horizontal speed vx = |V0 cos a| taken as the scan takes them (a = A * PI
// / 180, PI = 3.14), and D = 2 vx^2 the scan's divisor, the path y(x) = x tan a - G x^2 / D has
//     its apex at      x = tan a * D / (2 G),  y = tan^2 a * D / (4 G)
//     its landing at   x = tan a * D / G,      time 2 tan a * vx / G
//     distance S at    time S / vx
// so that every figure agrees with the heights that the scan compares.
#pragma once

#include "AngleScan.h"
#include "Extended.h"

#include <cstdint>

namespace trajectory {

// Where a path is at distance S, by the scan's own test of the stored double L against H.
enum class TAtGap {
    Through,        // 0 < L < H: the angle is appended
    NotAboveGround, // L <= 0: at or below the ground at S
    NotBelowH,      // L >= H (and above the ground): at or above H at S
};

struct TPathFigures {
    // False for an angle outside 0 .. 90, a speed of 0 (the body is not thrown, the scan divides
    // by zero) or a field that is not a finite number; every figure below is then 0.
    bool Defined = false;
    std::int32_t Angle = 0;
    Extended HeightAtS = 0;   // the height at S in extended precision, the scan's L before rounding
    Extended AboveGround = 0; // the margin to 0 there: the height itself, negative below the ground
    Extended BelowH = 0;      // the margin to H there: H - height, negative above H
    TAtGap AtGap = TAtGap::NotAboveGround;
    Extended TimeToS = 0;      // s, until the path is at distance S (negative for S behind it)
    Extended ApexHeight = 0;   // m
    Extended ApexDistance = 0; // m
    Extended FlightTime = 0;   // s, until it is back at height 0
    Extended Landing = 0;      // m, where it is back at height 0
};

// The figures of the path at a whole-degree angle for the fields v0, s and h of a press. Never
// throws, and every figure is finite: for double fields none leaves the extended range (the
// largest, a time of about 5e634 s, comes of the least speed with the largest distance).
TPathFigures PathFigures(std::int32_t angle, double v0, double s, double h) noexcept;
// The same from the angle's path as the scan made it (TPath(angle, v0)): the figures of the
// scan's own tangent and cosine, without them again.
TPathFigures PathFigures(const TPath& path, std::int32_t angle, double v0, double s,
                         double h) noexcept;

} // namespace trajectory
