// SPDX-License-Identifier: MIT
// UTF-8 and UTF-16, for every text that crosses between the calculation (UTF-8) and a toolkit
// or the operating system (UTF-16): one policy for what is not well formed, in both directions.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace trajectory {

constexpr bool IsHighSurrogate(char16_t c) noexcept {
    return c >= 0xD800 && c <= 0xDBFF;
}
constexpr bool IsLowSurrogate(char16_t c) noexcept {
    return c >= 0xDC00 && c <= 0xDFFF;
}
// The code point of a surrogate pair.
constexpr char32_t CodePoint(char16_t high, char16_t low) noexcept {
    return 0x10000 + ((static_cast<char32_t>(high) - 0xD800) << 10) + (low - 0xDC00u);
}

// The picture that stands for a control character where the character itself would show as
// nothing or end a string on its way: U+2400 to U+241F for U+0000 to U+001F, U+2421 for U+007F.
// Any other character is itself.
constexpr char16_t ControlPicture(char16_t c) noexcept {
    return c < 0x20 ? static_cast<char16_t>(0x2400 + c) : c == 0x7F ? u'\u2421' : c;
}
// Each zero of the length units at text as its picture, U+2400: how a dialog shows a zero and
// how assistive technology gets one (its strings would end there).
constexpr void PictureZeros(char16_t* text, std::size_t length) noexcept {
    for (std::size_t i = 0; i < length; ++i) {
        if (text[i] == u'\0') {
            text[i] = ControlPicture(u'\0');
        }
    }
}

// The length (1 to 4) of the well-formed UTF-8 sequence at the start of text, or 0 when text is
// empty or does not start with one: a byte that cannot lead, a continuation missing or cut off,
// an overlong form, a surrogate (U+D800 to U+DFFF) or a code point above U+10FFFF.
std::size_t Utf8SequenceLength(std::string_view text) noexcept;

// UTF-8 as UTF-16. Each byte that does not begin a well-formed sequence (see
// Utf8SequenceLength) becomes one U+FFFD, and decoding goes on at the next byte. The string
// has room for `room` units more, which can be appended without copying it again.
std::u16string Utf16FromUtf8(std::string_view text, std::size_t room = 0);
// The same, appended to wide: within its capacity where that has room for a unit a byte.
void AppendUtf16FromUtf8(std::u16string& wide, std::string_view text);

// UTF-16 as UTF-8. Each unpaired surrogate becomes one "?": every program reads its fields
// through this, so that each hands the calculation the same bytes for the same typed text.
std::string Utf8FromUtf16(std::u16string_view text);

} // namespace trajectory
