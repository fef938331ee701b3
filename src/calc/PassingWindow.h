// SPDX-License-Identifier: MIT
// Which launch angles pass the gap, as real numbers rather than whole degrees, and why a press
// in which no whole degree passes finds none.
//
// With u = tan a and k = G S^2 / (2 V0^2), the height at S is S u - k (1 + u^2), since
// 1 / cos^2 a = 1 + u^2. Dividing by k, and with r = V0^2 / (G S) = S / (2 k):
//     above the ground:  u^2 - 2 r u + 1 < 0,    between u = 1/(r + sqrt(r^2 - 1)) and r + sqrt(r^2
//     - 1) below H:           u^2 - 2 r u + c > 0,    c = 1 + H / k = 1 + 2 r H / S, outside the
//     roots
// The first needs r > 1 (V0^2 > G S: the throw reaches S at all); the second cuts a middle part
// out of that range when r^2 > c, leaving two intervals, the low throws and the high ones.
// For double fields none of these leaves the extended range: r is at most about 7e938 and c
// about 4e1570, far below its largest value of about 1e4932.
#pragma once

#include "AngleScan.h"
#include "Extended.h"

#include <array>
#include <cstdint>

namespace trajectory {

// An angle in radians in the calculator's degrees: radians * 180 / PI, with PI = 3.14. A whole
// degree A of the scan is A * PI / 180 radians, so it is A here again; pi/2 is about 90.0456.
inline Extended CalculatorDegrees(Extended radians) noexcept {
    return radians * 180.0L / PI;
}

enum class TWindowKind {
    Open,       // some real angle passes: the intervals below
    NotNumbers, // a field is not a finite number
    NotThrown,  // V0 = 0: the body is not thrown (the scan divides by zero)
    NoDistance, // S <= 0: at S = 0 every path is at height 0, and a path goes away from S < 0
    NoGap,      // H <= 0: no height is above 0 and below H
    TooSlow,    // V0^2 <= G S: no path reaches S above the ground
};

// An open interval of angles, in the calculator's degrees.
struct TAngleInterval {
    Extended From = 0;
    Extended To = 0;
};

struct TPassingWindow {
    TWindowKind Kind = TWindowKind::NotNumbers;
    int Count = 0; // 1 or 2 when Open, the lower throws first; 0 otherwise
    std::array<TAngleInterval, 2> Intervals{};

    // Whether a whole degree from `from` to 90 lies inside an interval (by the exact bounds).
    bool HoldsWholeDegree(std::int32_t from = 0) const noexcept;
};

// The angles at which a body thrown with speed v0 is at distance s above 0 and below h. Never
// throws; every bound is finite, and 0 < From <= To < 90.05 for each interval (From = To only
// for a sliver of the high throws closer to pi/2 than the extended format resolves there).
TPassingWindow PassingWindow(double v0, double s, double h) noexcept;

// The least launch speed at which some whole degree from 1 to 90 passes, for a distance s > 0
// and a height h > 0. At speed V the height at S of the angle A is S tan a - G S^2 / (2 V^2
// cos^2 a), which grows with V towards S tan a: it is above 0 once V^2 > G S / (2 tan a cos^2 a)
// = G S / sin 2a, and stays below H for every speed if S tan a <= H, and otherwise while
// V^2 < G S^2 / (2 cos^2 a (S tan a - H)). The angle with the largest sin 2a is the first to pass
// (45 with PI = 3.14, whose 2a = 1.57 is nearest pi/2).
struct TLeastSpeed {
    bool Defined = false; // s and h finite and above 0
    std::int32_t Angle = 0;
    Extended From = 0;    // the angle passes at every speed above this ...
    bool Bounded = false; // ... and, when bounded, only below Below
    Extended Below = 0;
};
TLeastSpeed LeastPassingSpeed(double s, double h) noexcept;

// Why a press appended no angle.
enum class TNoneReason {
    SomePass,  // it did append some
    NotRead,   // a field was not converted, so no angle was tried
    NotThrown, // as the window's kinds
    NoDistance,
    NoGap,
    TooSlow,        // with the least speed
    BetweenDegrees, // real angles pass, no whole degree does (or only one at a bound, by rounding)
    Stopped,        // a fault stopped the scan before the whole degrees that would pass
};

struct TWhyNone {
    TNoneReason Reason = TNoneReason::NotRead;
    TPassingWindow Window;      // when the fields were read
    TLeastSpeed Least;          // when TooSlow
    std::int32_t StoppedAt = 0; // when Stopped: the angle whose height overflowed
};
TWhyNone WhyNone(const TScanRecord& press) noexcept;

} // namespace trajectory
