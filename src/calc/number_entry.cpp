#include "number_entry.h"

#include "errors.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#if defined(_WIN32)
#include <windows.h>
#else
#include <clocale>
#include <langinfo.h>
#include <locale.h>
#endif

namespace trajectory {

TFormatSettings FormatSettings;

namespace {

constexpr std::size_t MaxLength = 255;  // longest text (after trimming) that can be a number
constexpr int SplitPower = 4930;        // larger powers are applied as 1e4930 times the rest
constexpr int LargestPower = 4932;      // 1e4933 is beyond the extended range
constexpr std::int64_t ExponentCap = 1'000'000; // saturates far above any power that converts

// Powers of ten as the compiler rounds the literals: exact up to 1e27, correctly rounded above.
constexpr Extended SmallPowers[32] = {
    1e0L,  1e1L,  1e2L,  1e3L,  1e4L,  1e5L,  1e6L,  1e7L,  1e8L,  1e9L,  1e10L,
    1e11L, 1e12L, 1e13L, 1e14L, 1e15L, 1e16L, 1e17L, 1e18L, 1e19L, 1e20L, 1e21L,
    1e22L, 1e23L, 1e24L, 1e25L, 1e26L, 1e27L, 1e28L, 1e29L, 1e30L, 1e31L};
constexpr Extended BinaryPowers[] = {1e32L,  1e64L,   1e128L,  1e256L,
                                     1e512L, 1e1024L, 1e2048L, 1e4096L};

// Ten to the power n, 0 <= n. At most nine correctly rounded factors, so it is within a few
// units in the last place. A power above 1e4932 leaves the extended range: overflow.
Extended PowerOfTen(std::int64_t n) {
    if (n > LargestPower) {
        throw EOverflow();
    }
    Extended factor = SmallPowers[n & 31];
    n >>= 5;
    for (const Extended big : BinaryPowers) {
        if (n & 1) {
            factor *= big;
        }
        n >>= 1;
    }
    return factor;
}

Extended Scale(Extended value, std::int64_t power) {
    const Extended factor = PowerOfTen(power < 0 ? -power : power);
    if (power >= 0) {
        value *= factor;
        if (std::isinf(value)) {
            throw EOverflow();
        }
    } else {
        value /= factor; // may become subnormal or zero, which is no error
    }
    return value;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsControlOrBlank(char c) { return static_cast<unsigned char>(c) <= 32; }

} // namespace

TFormatSettings FormatSettingsFromSymbols(std::string_view decimal, std::string_view grouping) {
    const auto reduce = [](std::string_view symbol, char outsideAscii) {
        if (symbol.empty()) {
            return '\0';
        }
        return static_cast<unsigned char>(symbol.front()) < 0x80 ? symbol.front() : outsideAscii;
    };
    return {reduce(decimal, '.'), reduce(grouping, '\0')};
}

TFormatSettings ReadRegionalFormat() {
#if defined(_WIN32)
    const auto symbol = [](LCTYPE type, std::string& out) {
        wchar_t wide[16] = {};
        if (GetLocaleInfoW(LOCALE_USER_DEFAULT, type, wide, 16) == 0) {
            return false;
        }
        char utf8[64] = {};
        WideCharToMultiByte(CP_UTF8, 0, wide, -1, utf8, sizeof utf8, nullptr, nullptr);
        out = utf8;
        return true;
    };
    std::string decimal, grouping;
    if (!symbol(LOCALE_SDECIMAL, decimal) || !symbol(LOCALE_STHOUSAND, grouping)) {
        return {};
    }
    return FormatSettingsFromSymbols(decimal, grouping);
#else
    // A private locale object: the process-wide locale that setlocale() governs stays as it is.
    locale_t numeric = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(nullptr));
    if (numeric == static_cast<locale_t>(nullptr)) {
        return {};
    }
    const std::string decimal = nl_langinfo_l(RADIXCHAR, numeric);
    const std::string grouping = nl_langinfo_l(THOUSEP, numeric);
    freelocale(numeric);
    return FormatSettingsFromSymbols(decimal, grouping);
#endif
}

bool TextToFloat(std::string_view text, Extended& value, const TFormatSettings& settings) {
    const char decimal = settings.DecimalSeparator;
    const char thousands = settings.ThousandSeparator;

    if (thousands != '\0' && thousands != decimal && text.find(thousands) != text.npos) {
        return false;
    }
    if (decimal != '.' && text.find('.') != text.npos) {
        return false;
    }
    // The first decimal separator reads as "."; the text itself is left as it is.
    const std::size_t point = decimal == '\0' ? text.npos : text.find(decimal);
    const auto at = [&](std::size_t i) { return i == point ? '.' : text[i]; };

    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && IsControlOrBlank(at(begin))) {
        ++begin;
    }
    while (end > begin && IsControlOrBlank(at(end - 1))) {
        --end;
    }
    if (end - begin > MaxLength) {
        return false;
    }

    std::size_t i = begin;
    bool negative = false;
    if (i < end && (at(i) == '+' || at(i) == '-')) {
        negative = at(i) == '-';
        ++i;
    }

    // The mantissa's digits as one decimal integer: nineteen digits at a time exactly in 64 bits,
    // then folded into the extended value.
    Extended mantissa = 0;
    std::uint64_t chunk = 0;
    int chunkDigits = 0;
    std::int64_t digits = 0;
    std::int64_t fractionDigits = 0;
    const auto take = [&](char c) {
        chunk = chunk * 10 + static_cast<std::uint64_t>(c - '0');
        if (++chunkDigits == 19) {
            mantissa = mantissa * SmallPowers[19] + static_cast<Extended>(chunk);
            chunk = 0;
            chunkDigits = 0;
        }
        ++digits;
    };
    while (i < end && IsDigit(at(i))) {
        take(at(i++));
    }
    if (i < end && at(i) == '.') {
        ++i;
        while (i < end && IsDigit(at(i))) {
            take(at(i++));
            ++fractionDigits;
        }
    }
    if (digits == 0) {
        return false;
    }
    mantissa = mantissa * SmallPowers[chunkDigits] + static_cast<Extended>(chunk);

    std::int64_t exponent = 0;
    if (i < end && (at(i) == 'e' || at(i) == 'E')) {
        ++i;
        bool negativeExponent = false;
        if (i < end && (at(i) == '+' || at(i) == '-')) {
            negativeExponent = at(i) == '-';
            ++i;
        }
        if (i == end || !IsDigit(at(i))) {
            return false;
        }
        while (i < end && IsDigit(at(i))) {
            exponent = std::min(exponent * 10 + (at(i++) - '0'), ExponentCap);
        }
        if (negativeExponent) {
            exponent = -exponent;
        }
    }

    Extended result = negative ? -mantissa : mantissa;
    std::int64_t power = exponent - fractionDigits;
    if (power > SplitPower || power < -SplitPower) {
        const std::int64_t first = power > 0 ? SplitPower : -SplitPower;
        result = Scale(result, first);
        power -= first;
    }
    result = Scale(result, power);

    if (i != end) {
        return false;
    }
    value = result;
    return true;
}

Extended StrToFloat(std::string_view text, const TFormatSettings& settings) {
    Extended value = 0;
    if (!TextToFloat(text, value, settings)) {
        std::string message;
        message.reserve(text.size() + 22);
        message += '"';
        message += text;
        message += "\" is an invalid float";
        throw EConvertError(std::move(message));
    }
    return value;
}

Extended StrToFloat(std::string_view text) { return StrToFloat(text, FormatSettings); }

} // namespace trajectory
