// SPDX-License-Identifier: MIT
#include "LineBreaks.h"

#include <cstdint>
#include <cstring>

namespace trajectory {

namespace {

// The first line break in text at or after start, or npos: four units a step, for a message
// of megabytes, which a browser scans before it has optimised this code.
std::size_t FindLineBreak(std::u16string_view text, std::size_t start) {
    constexpr std::uint64_t Ones = 0x0001000100010001u;
    constexpr std::uint64_t Highs = 0x8000800080008000u;
    constexpr std::uint64_t Breaks = 0x000A000A000A000Au;
    std::size_t i = start;
    for (; i + 4 <= text.size(); i += 4) {
        std::uint64_t four = 0;
        std::memcpy(&four, text.data() + i, sizeof four);
        const std::uint64_t other = four ^ Breaks; // a zero unit where four has a break
        if (((other - Ones) & ~other & Highs) != 0) {
            break;
        }
    }
    for (; i < text.size(); ++i) {
        if (text[i] == u'\n') {
            return i;
        }
    }
    return text.npos;
}

} // namespace

std::vector<std::u16string_view> Lines(std::u16string_view text) {
    std::vector<std::u16string_view> lines;
    for (std::size_t start = 0;;) {
        const std::size_t end = FindLineBreak(text, start);
        lines.push_back(text.substr(start, end == text.npos ? text.npos : end - start));
        if (end == text.npos) {
            return lines;
        }
        start = end + 1;
    }
}

} // namespace trajectory
