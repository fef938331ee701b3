// SPDX-License-Identifier: MIT
#include "NumberEntry.h"

#include "Errors.h"
#include "PowersOfTen.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace trajectory {

TFormatSettings FormatSettings;

namespace {

constexpr std::size_t MaxLength = 255; // longest text (after trimming) that can be a number
constexpr int SplitPower = 4930;       // larger powers are applied as 1e4930 times the rest
constexpr int LargestPower = LargestPowerOfTen;
constexpr int OverflowPower = SplitPower + LargestPower + 1; // the rest's factor overflows
constexpr std::int64_t ExponentCap = 1'000'000; // saturates far above any power that converts
// Below this power even a 255-digit mantissa is under half the smallest subnormal, so it is zero.
constexpr int ZeroPower = std::numeric_limits<Extended>::min_exponent10 -
                          std::numeric_limits<Extended>::digits10 - 4 - static_cast<int>(MaxLength);

// Multiplies value by ten to the power given. False when the factor or the product leaves the
// extended range; a quotient may become subnormal or zero, which is no error.
[[nodiscard]] bool Scale(Extended& value, std::int64_t power) noexcept {
    Extended factor = 1;
    if (!PowerOfTen(power < 0 ? -power : power, factor)) {
        return false;
    }
    if (power < 0) {
        value /= factor;
        return true;
    }
    value *= factor;
    return !std::isinf(value);
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsControlOrBlank(char c) {
    return static_cast<unsigned char>(c) <= 32;
}

// The mantissa's digits, integer part then fraction, as one decimal integer: eighteen digits at a
// time exactly in 64 bits, each group folded into the extended value.
[[gnu::always_inline]] inline Extended Mantissa(const char* integerBegin, const char* integerEnd,
                                                const char* fractionBegin,
                                                const char* fractionEnd) {
    Extended mantissa = 0;
    std::int64_t group = 0;
    int groupDigits = 0;
    const auto take = [&](const char* from, const char* to) {
        for (; from < to; ++from) {
            group = group * 10 + (*from - '0');
            if (++groupDigits == 18) {
                mantissa = mantissa * SmallPowersOfTen[18] + static_cast<Extended>(group);
                group = 0;
                groupDigits = 0;
            }
        }
    };
    take(integerBegin, integerEnd);
    take(fractionBegin, fractionEnd);
    return mantissa * SmallPowersOfTen[groupDigits] + static_cast<Extended>(group);
}

// Whether c occurs in text. A field's text is short as a rule, and a loop over a few bytes beats
// the call into memchr; long texts get memchr.
bool Contains(std::string_view text, char c) {
    if (text.size() > 32) {
        return text.find(c) != text.npos;
    }
    for (const char byte : text) {
        if (byte == c) {
            return true;
        }
    }
    return false;
}

constexpr TNumberOutcome Invalid = TNumberOutcome::Invalid;
constexpr TNumberOutcome Overflow = TNumberOutcome::Overflow;

// Trims the text [p, last), reads the number in it and computes its value, which it stores in
// value only for the outcome Value; at(c) gives the byte at c, with the decimal separator already
// read as ".".
template <class At>
[[gnu::always_inline]] inline TNumberOutcome ReadNumber(const char* p, const char* last, At at,
                                                        Extended& value) noexcept {
    while (p < last && IsControlOrBlank(at(p))) {
        ++p;
    }
    while (last > p && IsControlOrBlank(at(last - 1))) {
        --last;
    }
    if (static_cast<std::size_t>(last - p) > MaxLength) {
        return Invalid;
    }

    bool negative = false;
    if (p < last && (at(p) == '+' || at(p) == '-')) {
        negative = at(p++) == '-';
    }
    const char* const integerBegin = p;
    while (p < last && IsDigit(at(p))) {
        ++p;
    }
    const char* const integerEnd = p;
    const char* fractionBegin = p;
    if (p < last && at(p) == '.') {
        fractionBegin = ++p;
        while (p < last && IsDigit(at(p))) {
            ++p;
        }
    }
    const char* const fractionEnd = p;
    if (integerBegin == integerEnd && fractionBegin == fractionEnd) {
        return Invalid; // no mantissa digit
    }

    std::int64_t exponent = 0;
    if (p < last && (at(p) == 'e' || at(p) == 'E')) {
        ++p;
        bool negativeExponent = false;
        if (p < last && (at(p) == '+' || at(p) == '-')) {
            negativeExponent = at(p++) == '-';
        }
        if (p == last || !IsDigit(at(p))) {
            return Invalid;
        }
        while (p < last && IsDigit(at(p))) {
            const int digit = at(p++) - '0';
            if (exponent < ExponentCap) {
                exponent = exponent * 10 + digit;
            }
        }
        if (negativeExponent) {
            exponent = -exponent;
        }
    }

    const std::int64_t power = exponent - (fractionEnd - fractionBegin);
    if (power >= OverflowPower || power <= -OverflowPower) {
        return Overflow; // the factor beyond 1e4930 leaves the range, whatever the mantissa
    }
    const auto nonZero = [](char c) { return c != '0'; };
    Extended result = 0;
    if (power >= ZeroPower && (std::any_of(integerBegin, integerEnd, nonZero) ||
                               std::any_of(fractionBegin, fractionEnd, nonZero))) {
        // The digit runs never hold the point, so their bytes are read as they stand.
        result = Mantissa(integerBegin, integerEnd, fractionBegin, fractionEnd);
        const bool split = power > SplitPower || power < -SplitPower;
        const std::int64_t first = !split ? power : power > 0 ? SplitPower : -SplitPower;
        if (!Scale(result, first) || (split && !Scale(result, power - first))) {
            return Overflow;
        }
    }

    if (p != last) {
        return Invalid;
    }
    value = negative ? -result : result;
    return TNumberOutcome::Value;
}

// ReadFloat with the value stored where the caller wants it, only for the outcome Value: the
// wrappers then keep no result object in memory. It is inlined whole, down to the mantissa, into
// ReadFloat and into TextToFloat, so that reading a field's short text costs no call
// (bench_calc measures it against strtold).
[[gnu::always_inline]] inline TNumberOutcome
Read(std::string_view text, const TFormatSettings& settings, Extended& value) noexcept {
    const char decimal = settings.DecimalSeparator;
    const char thousands = settings.ThousandSeparator;

    if (thousands != '\0' && thousands != decimal && Contains(text, thousands)) {
        return Invalid;
    }
    if (decimal != '.' && Contains(text, '.')) {
        return Invalid;
    }
    const char* const first = text.data();
    const char* const last = first + text.size();
    // The first decimal separator reads as "."; the text itself is not copied. A "." needs no
    // replacing, so with the full stop as separator no point is looked for.
    const char* const point = decimal == '\0' || decimal == '.'
                                  ? nullptr
                                  : std::char_traits<char>::find(first, text.size(), decimal);
    if (point == nullptr) {
        return ReadNumber(
            first, last, [](const char* c) { return *c; }, value);
    }
    return ReadNumber(
        first, last, [point](const char* c) { return c == point ? '.' : *c; }, value);
}

} // namespace

TNumberReading ReadFloat(std::string_view text, const TFormatSettings& settings) noexcept {
    TNumberReading reading;
    reading.Outcome = Read(text, settings, reading.Value);
    return reading;
}

bool TextToFloat(std::string_view text, Extended& value, const TFormatSettings& settings) {
    switch (Read(text, settings, value)) {
    case TNumberOutcome::Value:
        return true;
    case TNumberOutcome::Overflow:
        throw EOverflow();
    case TNumberOutcome::Invalid:
        break;
    }
    return false;
}

Extended StrToFloat(std::string_view text, const TFormatSettings& settings, TField field) {
    Extended value = 0;
    switch (Read(text, settings, value)) {
    case TNumberOutcome::Value:
        return value;
    case TNumberOutcome::Overflow:
        throw EOverflow(field);
    case TNumberOutcome::Invalid:
        break;
    }
    throw EConvertError(text, field);
}

Extended StrToFloat(std::string_view text, TField field) {
    return StrToFloat(text, FormatSettings, field);
}

} // namespace trajectory
