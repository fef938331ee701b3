// SPDX-License-Identifier: MIT
// The angle scan: at which whole-degree launch angles from 0 to 90 does a body thrown from the
// ground with speed V0, without air resistance, pass horizontal distance S above 0 and below H?
//
// The height of the path at distance S for launch angle a is
//     L = S tan a - G S^2 / (2 (V0 cos a)^2)
// computed in extended precision, with a = A * PI / 180.
#pragma once

#include "Extended.h"

#include <array>
#include <bitset>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

namespace trajectory {

inline constexpr Extended G = 9.81L;  // free-fall acceleration, m/s^2
inline constexpr Extended PI = 3.14L; // pi as the calculator has always used it: 3.14 exactly

// The state of the last press. Each is assigned when its step runs, so a press that stops early
// leaves the later ones as an earlier press left them.
extern double V0;      // initial speed, m/s
extern double S;       // horizontal distance, m
extern double H;       // height limit, m
extern double L;       // height of the path at S for the current angle, m
extern std::int32_t A; // current launch angle, whole degrees

// A whole-degree angle in radians, as the calculator turns it: the product first, then the
// quotient, in extended precision. At 90 this is 1.57, short of pi/2.
inline Extended Radians(std::int32_t angle) noexcept {
    return (angle * PI) / 180.0L;
}

// The path of one launch angle: its height at any horizontal distance, by the formula and in the
// extended arithmetic of the scan, which takes its L from here (HeightAt(S) rounded to double).
// Inline, as the scan makes and asks 91 of them a press beside the tangents and cosines it
// cannot do without.
//
// Except for clang before 20 on WebAssembly, whose long double is binary128: LLVM 19 crashes
// folding the cosine of a binary128 constant, which it meets wherever the constructor is inlined
// at a constant angle and speed (as tests do). There the constructor stays a call.
#if defined(__wasm__) && defined(__clang__) && __clang_major__ < 20
#define TRAJECTORY_PATH_CONSTRUCTOR [[gnu::noinline]]
#else
#define TRAJECTORY_PATH_CONSTRUCTOR
#endif
class TPath {
public:
    // A slot for a path made later, as in the scan's table of 91: left unset, not zeroed, as
    // every slot is assigned before it is read.
    TPath() = default;

    // angle in whole degrees; v0 the launch speed, m/s.
    TRAJECTORY_PATH_CONSTRUCTOR TPath(std::int32_t angle, double v0) noexcept {
        const Extended x = Radians(angle);
        Tangent_ = std::tan(x);
        Speed_ = std::cos(x) * v0;
        D_ = Speed_ * Speed_ * 2.0L;
    }

    // s tan a - G s^2 / (2 (v0 cos a)^2). Throws EDivByZero when v0 cos a is 0 and s is not,
    // EInvalidOp when both are: only v0 = 0 does that (cos(1.57) is about 8e-4, and v0 at its
    // smallest still leaves the square far above the extended range's floor).
    Extended HeightAt(Extended s) const {
        const Extended p = Tangent_ * s;
        const Extended q = (s * s) * G;
        if (D_ == 0) {
            NoHorizontalSpeed(q);
        }
        return p - q / D_;
    }

    // Where the path is back at height 0, by the formula: tan a 2 (v0 cos a)^2 / G (0 at 0
    // degrees, and with no horizontal speed).
    Extended LandingDistance() const noexcept { return Tangent_ * D_ / G; }

    // What the heights are made of, for the figures of the path: tan a, v0 cos a (negative for
    // a negative v0) and the divisor 2 (v0 cos a)^2.
    Extended Tangent() const noexcept { return Tangent_; }
    Extended Speed() const noexcept { return Speed_; }
    Extended Divisor() const noexcept { return D_; }

private:
    // Throws the fault of a path with no horizontal speed, whose q = G s^2.
    [[noreturn]] static void NoHorizontalSpeed(Extended q);

    Extended Tangent_; // tan a
    Extended Speed_;   // v0 cos a
    Extended D_;       // 2 (v0 cos a)^2
};
#undef TRAJECTORY_PATH_CONSTRUCTOR

// What one press found, for a window that shows more of it than the result text. Filled as the
// press goes, so that a press stopped by an error leaves what it had found before the fault.
struct TScanRecord {
    int FieldsRead = 0; // how many of V0, S, H were converted: 3 when the scan began
    double V0 = 0;      // the fields as converted, where FieldsRead reaches them
    double S = 0;
    double H = 0;
    std::int32_t Examined = 0; // the angles 0 .. Examined - 1 were compared: 91 when it ran through
    std::bitset<91> Appended;  // the angles that were appended
};

// One press of the calculator. Converts the three field texts in order with StrToFloat into V0,
// S and H, then scans A = 0 .. 90 and appends " " and the angle to resultText for every angle at
// which 0 < L < H.
//
// Throws the error that stops the press: EConvertError for a field that is not a number,
// EOverflow for a field beyond the double range or an L beyond it, EDivByZero or EInvalidOp when
// V0 is 0. resultText then holds what was appended for the angles before the fault. A record,
// where given, is cleared and then filled as the press goes.
// Where paths is given, it holds every angle's path once the scan has begun (FieldsRead 3), for
// a window that draws them or works out their figures without the tangents and cosines again.
using TPaths = std::array<TPath, 91>;
void AngleScan(std::string_view edit1, std::string_view edit2, std::string_view edit3,
               std::string& resultText, TScanRecord* record = nullptr, TPaths* paths = nullptr);

} // namespace trajectory
