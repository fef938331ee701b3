// SPDX-License-Identifier: MIT
// The picture's markup as it is written: pieces appended in place, coordinates to a hundredth of
// a pixel, and the drawing's colours. Plain C++, inside the picture's folder.
#pragma once

#include "PictureShapes.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace trajectory::picture {

// A coordinate as the markup writes it.
struct Pixels {
    double Value;
};

// The markup as it is written, each piece appended in place.
struct TMarkup {
    std::string Text;
    // Not inlined: the markup is written in a few hundred places, and the page's size counts.
    [[gnu::noinline]] TMarkup& operator<<(std::string_view text);
    TMarkup& operator<<(const TMarkup& other) { return *this << std::string_view(other.Text); }
    [[gnu::noinline]] TMarkup& operator<<(Pixels pixels);
    [[gnu::noinline]] TMarkup& operator<<(std::int32_t number);
};

// The drawing's colours, each at least 3:1 against the white background: the passing paths in
// turn in three, so that two neighbouring angles differ in more than their place.
inline constexpr const char* Ink = "#222";
inline constexpr const char* PassInks[] = {"#1d4ed8", "#0f766e", "#7c3aed"};
inline constexpr const char* MissInk = "#6b6b6b";
inline constexpr const char* GapInk = "#b3261e";

const char* InkOf(const TDrawnPath& path) noexcept;

// An angle as the picture writes it: "24°".
std::string Degrees(std::int32_t angle);

} // namespace trajectory::picture
