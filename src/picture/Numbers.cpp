// SPDX-License-Identifier: MIT
#include "Numbers.h"

#include <cmath>
#include <cstdint>

namespace trajectory::explain {

namespace {

constexpr std::string_view Minus = "−";

const char* const Superscripts[] = {"⁰", "¹", "²", "³", "⁴", "⁵", "⁶", "⁷", "⁸", "⁹"};

// Ten to the power, for exponents from -308 to 308 (to a few of its last bits).
double PowerOfTen(int exponent) noexcept {
    double power = 1;
    double factor = 10;
    for (int e = exponent < 0 ? -exponent : exponent; e > 0; e >>= 1) {
        if (e & 1) {
            power *= factor;
        }
        factor *= factor;
    }
    return exponent < 0 ? 1 / power : power;
}

// floor(log10(value)) of a positive finite value.
int DecimalExponent(double value) noexcept {
    if (value < 1e-290) { // the powers of ten below 1e-308 are not doubles
        return DecimalExponent(value * 1e100) - 100;
    }
    int binary = 0;
    std::frexp(value, &binary);
    int exponent = static_cast<int>(std::floor((binary - 1) * 0.30102999566398120));
    while (exponent < 308 && PowerOfTen(exponent + 1) <= value) {
        ++exponent;
    }
    while (exponent > -308 && PowerOfTen(exponent) > value) {
        --exponent;
    }
    return exponent;
}

// A magnitude's rounding: the direction for the value's sign turned for its magnitude.
double Round(double magnitude, TRounding rounding) noexcept {
    switch (rounding) {
    case TRounding::Down:
        return std::floor(magnitude);
    case TRounding::Up:
        return std::ceil(magnitude);
    case TRounding::Nearest:
        break;
    }
    return std::round(magnitude);
}

TRounding ForMagnitude(bool negative, TRounding rounding) noexcept {
    if (!negative || rounding == TRounding::Nearest) {
        return rounding;
    }
    return rounding == TRounding::Down ? TRounding::Up : TRounding::Down;
}

// The decimal digits of a whole number below 2^63.
std::string Digits(double whole) {
    return std::to_string(static_cast<std::uint64_t>(whole));
}

// A whole number of hundredths (or other units) written with that many decimals.
std::string WithDecimals(std::string digits, int decimals, char decimal) {
    if (decimals > 0) {
        const auto places = static_cast<std::size_t>(decimals);
        if (digits.size() <= places) {
            digits.insert(0, places + 1 - digits.size(), '0');
        }
        digits.insert(digits.size() - places, 1, decimal);
    }
    return digits;
}

std::string WithoutTrailingZeros(std::string text, char decimal) {
    if (text.find(decimal) == std::string::npos) {
        return text;
    }
    while (text.back() == '0') {
        text.pop_back();
    }
    if (text.back() == decimal) {
        text.pop_back();
    }
    return text;
}

// A magnitude to `significant` digits: the whole mantissa from 10^(significant - 1) to below
// 10^significant, and the power of ten of its first digit.
struct TMantissa {
    double Whole;
    int Exponent;
};
TMantissa Mantissa(double magnitude, int significant, TRounding rounding) noexcept {
    int exponent = DecimalExponent(magnitude);
    // Scaled in two steps where one power of ten would leave the double range (a denormal
    // magnitude).
    int shift = exponent - significant + 1;
    if (shift < -290) {
        magnitude *= 1e100;
        shift += 100;
    }
    double whole = Round(magnitude / PowerOfTen(shift), rounding);
    const double top = PowerOfTen(significant);
    if (whole >= top) { // 9.9996 rounded up to the next power
        whole = top / 10;
        ++exponent;
    } else if (whole < top / 10) { // a last bit of the division below the power
        whole = top / 10;
    }
    return {whole, exponent};
}

// A magnitude to `significant` digits, as d.ddd×10ⁿ.
std::string ExponentForm(double magnitude, int significant, TRounding rounding, bool strip,
                         char decimal) {
    const TMantissa mantissa = Mantissa(magnitude, significant, rounding);
    std::string digits = WithDecimals(Digits(mantissa.Whole), significant - 1, decimal);
    if (strip) {
        digits = WithoutTrailingZeros(std::move(digits), decimal);
    }
    return digits + "×10" + Superscript(mantissa.Exponent);
}

bool InFixedRange(double magnitude) noexcept {
    return magnitude == 0 || (magnitude >= 0.01 && magnitude < 1e5);
}

std::string Signed(bool negative, std::string magnitude) {
    return negative && magnitude.find_first_of("123456789") != std::string::npos
               ? std::string(Minus) + magnitude
               : magnitude;
}

std::string Hundredths(double magnitude, TRounding rounding, char decimal) {
    return WithDecimals(Digits(Round(magnitude * 100, rounding)), 2, decimal);
}

} // namespace

std::string Superscript(int exponent) {
    std::string text = exponent < 0 ? "⁻" : "";
    for (const char digit : std::to_string(exponent < 0 ? -exponent : exponent)) {
        text += Superscripts[digit - '0'];
    }
    return text;
}

std::string DegreesText(double value, TRounding rounding, char decimal) {
    const bool negative = value < 0;
    return Signed(negative,
                  Hundredths(std::fabs(value), ForMagnitude(negative, rounding), decimal));
}

std::string MeasureText(double value, TRounding rounding, char decimal) {
    const bool negative = value < 0;
    const double magnitude = std::fabs(value);
    const TRounding way = ForMagnitude(negative, rounding);
    if (InFixedRange(magnitude)) {
        return Signed(negative, Hundredths(magnitude, way, decimal));
    }
    return Signed(negative, ExponentForm(magnitude, 4, way, false, decimal));
}

double MeasureValue(double value, TRounding rounding) noexcept {
    const bool negative = value < 0;
    const double magnitude = std::fabs(value);
    const TRounding way = ForMagnitude(negative, rounding);
    double shown = 0;
    if (InFixedRange(magnitude)) {
        shown = Round(magnitude * 100, way) / 100;
    } else {
        const TMantissa mantissa = Mantissa(magnitude, 4, way);
        shown = mantissa.Whole * PowerOfTen(mantissa.Exponent - 3);
    }
    return negative ? -shown : shown;
}

std::string FieldText(double value, char decimal) {
    const bool negative = value < 0;
    const double magnitude = std::fabs(value);
    if (magnitude == 0) {
        return "0";
    }
    if (magnitude >= 1e-3 && magnitude < 1e6) {
        const int decimals = 5 - DecimalExponent(magnitude);
        const int places = decimals > 0 ? decimals : 0;
        const std::string digits = WithDecimals(
            Digits(Round(magnitude * PowerOfTen(places), TRounding::Nearest)), places, decimal);
        return Signed(negative, WithoutTrailingZeros(digits, decimal));
    }
    return Signed(negative, ExponentForm(magnitude, 6, TRounding::Nearest, true, decimal));
}

} // namespace trajectory::explain
