// SPDX-License-Identifier: MIT
#include "AngleScan.h"

#include "Errors.h"
#include "NumberEntry.h"

#include <charconv>
#include <cmath>

namespace trajectory {

double V0 = 0;
double S = 0;
double H = 0;
double L = 0;
std::int32_t A = 0;

namespace {

// Rounds an extended value to double; a magnitude beyond the largest finite double overflows.
double ToDouble(Extended value) {
    const double rounded = static_cast<double>(value);
    if (std::isinf(rounded)) {
        throw EOverflow();
    }
    return rounded;
}

void AppendAngle(std::string& text, std::int32_t angle) {
    char digits[12];
    const auto end = std::to_chars(digits, digits + sizeof digits, angle).ptr;
    text += ' ';
    text.append(digits, end);
}

} // namespace

void AngleScan(std::string_view edit1, std::string_view edit2, std::string_view edit3,
               std::string& resultText) {
    V0 = ToDouble(StrToFloat(edit1));
    S = ToDouble(StrToFloat(edit2));
    H = ToDouble(StrToFloat(edit3));

    const Extended q = (Extended{S} * S) * G; // the same at every angle
    for (A = 0; A <= 90; ++A) {
        const Extended x = (A * PI) / 180.0L; // at 90 this is 1.57, short of pi/2
        const Extended p = std::tan(x) * S;
        const Extended c = std::cos(x) * V0;
        const Extended d = c * c * 2.0L;
        if (d == 0) {
            // Only V0 = 0 makes d vanish: cos(1.57) is about 8e-4, and V0 at its smallest
            // still leaves d far above the extended range's floor.
            if (q != 0) {
                throw EDivByZero();
            }
            throw EInvalidOp();
        }
        L = ToDouble(p - q / d);
        if (L > 0 && L < H) {
            AppendAngle(resultText, A);
        }
    }
}

} // namespace trajectory
