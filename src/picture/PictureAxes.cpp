// SPDX-License-Identifier: MIT
#include "PictureAxes.h"

#include "Numbers.h"
#include "PowersOfTen.h"

#include <algorithm>
#include <cmath>

namespace trajectory::picture {

using explain::Superscript;

namespace {

// Turns numbers into the picture's text, places an axis's ticks and picks the labels that fit.
// Fixed makes decimals from a rounded integer, with '.' and an ASCII minus; its callers then cut
// zeros where wanted, put in the regional symbol and set the U+2212 sign. The order matters:
// trailing zeros are found by looking for '.', which WithDecimal replaces. AxisTicks counts in
// whole multiples of its step, so its exponent texts come from integers. The functions share no
// state between calls.
std::string WithDecimal(std::string text, char decimal) {
    std::replace(text.begin(), text.end(), '.', decimal);
    return text;
}

// "1.500" -> "1.5", "30.00" -> "30", "120" -> "120".
std::string WithoutTrailingZeros(std::string text) {
    // Without a point the zeros carry value and must stay. With one, the loop below stops at the
    // point at the latest.
    if (text.find('.') == std::string::npos) {
        return text;
    }
    while (text.back() == '0') {
        text.pop_back();
    }
    if (text.back() == '.') {
        text.pop_back();
    }
    return text;
}

// A value with a fixed number of decimals, for the magnitudes the picture writes this way (below
// about 1e6, at most 7 decimals): digits of a rounded integer, without printf's formatting of
// floating point, which would double the page's size.
std::string Fixed(double value, int decimals) {
    double scale = 1;
    for (int i = 0; i < decimals; ++i) {
        scale *= 10;
    }
    const long long units = std::llround(std::fabs(value) * scale);
    std::string digits = std::to_string(units);
    if (decimals > 0) {
        // Pads so that a digit stands before the point: 0.05 with 3 decimals gives units 50,
        // padded to "0050", then "0.050".
        if (digits.size() <= static_cast<std::size_t>(decimals)) {
            digits.insert(0, static_cast<std::size_t>(decimals) + 1 - digits.size(), '0');
        }
        digits.insert(digits.size() - static_cast<std::size_t>(decimals), 1, '.');
    }
    // A negative value that rounds to 0 loses its sign, so "-0.000" is never written.
    return (value < 0 && units != 0 ? "-" : "") + digits;
}

// The digits of an integer mantissa times ten to the exponent, as "1.5×10³⁰⁷".
std::string ExponentForm(long long mantissa, int exponent, char decimal) {
    const std::string sign = mantissa < 0 ? "−" : "";
    mantissa = mantissa < 0 ? -mantissa : mantissa;
    // The mantissa must not be 0, which would loop here forever; AxisTicks writes its 0 itself.
    // For 1500 and exponent 2 the loop leaves 15 and 4, and the digit count below makes it
    // 1.5×10⁵.
    while (mantissa % 10 == 0) {
        mantissa /= 10;
        ++exponent;
    }
    const std::string digits = std::to_string(mantissa);
    exponent += static_cast<int>(digits.size()) - 1;
    std::string text = sign + digits.substr(0, 1);
    if (digits.size() > 1) {
        text += decimal + digits.substr(1);
    }
    return text + "×10" + Superscript(exponent);
}

} // namespace

std::string NumberText(Extended value, char decimal) {
    if (value == 0) {
        return "0";
    }
    const std::string sign = value < 0 ? "−" : "";
    const Extended magnitude = std::fabs(value);
    if (!std::isfinite(magnitude)) {
        return sign + "∞";
    }
    if (magnitude >= 1e5L || magnitude < 1e-3L) {
        int exponent = DecimalExponent(magnitude);
        Extended mantissa = magnitude / PowerOfTen(exponent);
        // Brings the mantissa into 1 to 10 where the exponent was one off, or the division rounded
        // across a power of ten.
        if (mantissa >= 10) {
            mantissa /= 10;
            ++exponent;
        } else if (mantissa < 1) {
            mantissa *= 10;
            --exponent;
        }
        std::string digits = Fixed(static_cast<double>(mantissa), 3);
        if (digits.rfind("10", 0) == 0) { // 9.9996 rounds up to the next power
            digits = "1";
            ++exponent;
        }
        return sign + WithDecimal(WithoutTrailingZeros(digits), decimal) + "×10" +
               Superscript(exponent);
    }
    // Three decimals less the exponent keep four significant digits: 12.346 has exponent 1, so two
    // decimals, "12.35". Above 1000 no decimals are left, hence the max.
    const int exponent = DecimalExponent(magnitude);
    const std::string digits =
        WithoutTrailingZeros(Fixed(static_cast<double>(magnitude), std::max(0, 3 - exponent)));
    return sign + WithDecimal(digits, decimal);
}

std::vector<TTick> AxisTicks(Extended low, Extended high, int most, char decimal) {
    std::vector<TTick> ticks;
    const Extended span = high - low;
    // Written as a negation so that a NaN span also ends here, with one tick at low.
    if (!(span > 0) || most < 2) {
        ticks.push_back({low, NumberText(low, decimal)});
        return ticks;
    }
    // The search starts near the ideal step and only grows, so the first step that fits is the
    // smallest. For 0 to 100 and at most 6 ticks, power is 1: step 10 gives 11 ticks, step 20
    // gives 6 and is taken.
    int power = DecimalExponent(span / most);
    Extended step = 0;
    long long multiple = 1;
    long long first = 0;
    long long last = 0;
    for (;; ++power) {
        bool found = false;
        for (const long long m : {1, 2, 5}) {
            step = m * PowerOfTen(power);
            first = static_cast<long long>(std::ceil(low / step));
            last = static_cast<long long>(std::floor(high / step));
            if (last - first + 1 <= most) {
                multiple = m;
                found = true;
                break;
            }
        }
        if (found) {
            break;
        }
    }
    const Extended largest = std::max(std::fabs(low), std::fabs(high));
    const bool fixed = power >= -3 && largest < 1e5L;
    // Each value is multiplied out from n, so rounding errors don't add up along the axis.
    for (long long n = first; n <= last; ++n) {
        const Extended value = n * step;
        std::string text;
        if (n == 0) {
            text = "0";
        } else if (fixed) {
            // All ticks get the step's decimals and keep their zeros: 0.5, 1.0, 1.5.
            text = WithDecimal(Fixed(static_cast<double>(value), std::max(0, -power)), decimal);
            if (text[0] == '-') {
                text = "−" + text.substr(1);
            }
        } else {
            // An exact integer mantissa: the third multiple of 5×10⁵ passes 15 and 5, which reads
            // 1.5×10⁶.
            text = ExponentForm(n * multiple, power, decimal);
        }
        ticks.push_back({value, text});
    }
    return ticks;
}

std::vector<bool> ThinLabels(const std::vector<TBox>& boxes,
                             const std::vector<std::size_t>& priority) {
    std::vector<bool> kept(boxes.size(), false);
    std::vector<std::size_t> placed;
    // The comparisons are strict, so boxes that only touch don't overlap.
    const auto overlap = [](const TBox& a, const TBox& b) {
        return a.Left < b.Left + b.Width && b.Left < a.Left + a.Width && a.Top < b.Top + b.Height &&
               b.Top < a.Top + a.Height;
    };
    for (const std::size_t i : priority) {
        // Skips an index past the boxes and a repeat of one already kept. A box that priority
        // doesn't list stays false.
        if (i >= boxes.size() || kept[i]) {
            continue;
        }
        if (std::none_of(placed.begin(), placed.end(),
                         [&](std::size_t j) { return overlap(boxes[i], boxes[j]); })) {
            kept[i] = true;
            placed.push_back(i);
        }
    }
    return kept;
}

} // namespace trajectory::picture
