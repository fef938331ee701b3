// SPDX-License-Identifier: MIT
#include "PictureMarkup.h"

#include <charconv>
#include <cmath>

namespace trajectory::picture {

TMarkup& TMarkup::operator<<(std::string_view text) {
    Text += text;
    return *this;
}

// Twelve bytes are enough, since the longest value, "-2147483648", takes 11. The digits get no
// terminating zero, so their length comes from the end pointer that to_chars returns.
TMarkup& TMarkup::operator<<(std::int32_t number) {
    char digits[12];
    return *this << std::string_view(
               digits,
               static_cast<std::size_t>(std::to_chars(digits, digits + 12, number).ptr - digits));
}

// To a hundredth of a pixel, without a minus sign before a zero.
TMarkup& TMarkup::operator<<(Pixels pixels) {
    // Rounding comes before the sign is chosen: -0.004 rounds to 0 and is written "0.00", while
    // -1.256 gives -126 and is written "-1.26".
    const long long hundredths = std::llround(pixels.Value * 100);
    if (hundredths < 0) {
        Text += '-';
    }
    const long long units = hundredths < 0 ? -hundredths : hundredths;
    Text += std::to_string(units / 100);
    Text += '.';
    Text += static_cast<char>('0' + units / 10 % 10);
    Text += static_cast<char>('0' + units % 10);
    return *this;
}

const char* InkOf(const TDrawnPath& path) noexcept {
    return path.Passes ? PassInks[path.Angle % 3] : MissInk;
}

std::string Degrees(std::int32_t angle) {
    return std::to_string(angle) + "°";
}

} // namespace trajectory::picture
