// SPDX-License-Identifier: MIT
#include "AngleScan.h"

#include "Errors.h"
#include "NumberEntry.h"

#include <array>
#include <charconv>
#include <cmath>

namespace trajectory {

// Three texts become doubles, then each angle gets its own TPath, whose height is narrowed to
// double before it is compared. Inputs, height and even the loop counter are namespace variables,
// so two presses must not overlap. An error leaves by exception and rolls nothing back.
double V0 = 0;
double S = 0;
double H = 0;
double L = 0;
std::int32_t A = 0;

namespace {

// Rounds an extended value to double; a magnitude beyond the largest finite double overflows,
// a fault of the field it was read from, where it was.
double ToDouble(Extended value, TField field = TField::None) {
    const double rounded = static_cast<double>(value);
    if (std::isinf(rounded)) {
        throw EOverflow(field);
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

void TPath::NoHorizontalSpeed(Extended q) {
    if (q != 0) {
        throw EDivByZero();
    }
    throw EInvalidOp();
}

void AngleScan(std::string_view edit1, std::string_view edit2, std::string_view edit3,
               std::string& resultText, TScanRecord* record, TPaths* madePaths) {
    TScanRecord unused;
    TScanRecord& found = record != nullptr ? *record : unused;
    found = TScanRecord{};
    V0 = ToDouble(StrToFloat(edit1, TField::Edit1), TField::Edit1);
    found.V0 = V0;
    found.FieldsRead = 1;
    S = ToDouble(StrToFloat(edit2, TField::Edit2), TField::Edit2);
    found.S = S;
    found.FieldsRead = 2;
    H = ToDouble(StrToFloat(edit3, TField::Edit3), TField::Edit3);
    found.H = H;
    found.FieldsRead = 3;

    // Every angle's tangent and cosine first, then the heights in order: nothing in the first
    // loop can fail (every floating-point exception is masked), and with the 91 library calls
    // behind it the second loop's divisions overlap one another instead of waiting, angle by
    // angle, for the next call. The faults, their order and every bit are the same as one loop's.
    TPaths own;
    TPaths& paths = madePaths != nullptr ? *madePaths : own;
    for (std::int32_t angle = 0; angle <= 90; ++angle) {
        paths[static_cast<std::size_t>(angle)] = TPath(angle, V0);
    }
    for (A = 0; A <= 90; ++A) {
        L = ToDouble(paths[static_cast<std::size_t>(A)].HeightAt(S));
        found.Examined = A + 1;
        if (L > 0 && L < H) {
            AppendAngle(resultText, A);
            found.Appended.set(static_cast<std::size_t>(A));
        }
    }
}

} // namespace trajectory
