// SPDX-License-Identifier: MIT
#include "Unicode.h"

#include <cstdint>
#include <cstring>

namespace trajectory {

// The lead byte fixes the length and the range allowed for the second byte. That range alone rules
// out overlong three- and four-byte forms, surrogates and code points above U+10FFFF, so later
// bytes only have to be continuations.
std::size_t Utf8SequenceLength(std::string_view text) noexcept {
    if (text.empty()) {
        return 0;
    }
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    unsigned char low = 0x80; // the range of the second byte
    unsigned char high = 0xBF;
    if (lead < 0x80) {
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;  // no overlong forms
        high = lead == 0xED ? 0x9F : 0xBF; // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF; // nothing above U+10FFFF
    } else {
        return 0; // a continuation byte, C0, C1 (overlong) or F5 and above
    }
    // The size is tested first, so no byte past the end is read: E2 82 at the end of text needs
    // three bytes, has two and gives 0.
    if (text.size() < length || byte(1) < low || byte(1) > high) {
        return 0;
    }
    for (std::size_t i = 2; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) {
            return 0;
        }
    }
    return length;
}

std::u16string Utf16FromUtf8(std::string_view text, std::size_t room) {
    std::u16string wide;
    // The append below first grows the string to one unit a byte, which this capacity already
    // covers; shrinking afterwards keeps the capacity, so the room is still there.
    wide.reserve(text.size() + room);
    AppendUtf16FromUtf8(wide, text);
    return wide;
}

void AppendUtf16FromUtf8(std::u16string& wide, std::string_view text) {
    // Written through a pointer into a buffer of the most units the text can need (one a byte),
    // with runs of ASCII taken eight bytes at a time: a pasted text of many megabytes is one
    // tight pass, even where (in a browser) the code has not been optimised yet.
    const std::size_t start = wide.size();
    // One unit a byte is enough: sequences of one to three bytes give one unit, four bytes give
    // two, and a malformed byte gives one. The last resize cuts off what was not written.
    wide.resize(start + text.size());
    char16_t* out = wide.data() + start;
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    for (std::size_t i = 0; i < text.size();) {
        if (i + 8 <= text.size()) {
            std::uint64_t eight = 0;
            // Copied because text may start at any alignment; the mask tests the top bit of every
            // byte, so byte order does not matter.
            std::memcpy(&eight, text.data() + i, sizeof eight);
            if ((eight & 0x8080808080808080u) == 0) {
                for (std::size_t k = 0; k < 8; ++k) {
                    *out++ = byte(i + k);
                }
                i += 8;
                continue;
            }
        }
        const std::size_t length = Utf8SequenceLength(text.substr(i));
        if (length == 0) {
            *out++ = u'\uFFFD';
            // Only one byte is skipped, so E2 82 41 gives two U+FFFD and then "A".
            ++i;
            continue;
        }
        // The shift strips the length bits from the lead: for E2 82 AC the mask is 0F, leaving 2,
        // and the loop makes 0x82 and then 0x20AC.
        char32_t code = length == 1 ? byte(i) : byte(i) & (0x7Fu >> length);
        for (std::size_t k = 1; k < length; ++k) {
            code = (code << 6) | (byte(i + k) & 0x3Fu);
        }
        // U+1F600 leaves 0xF600, which splits into 0x3D and 0x200: the pair D83D DE00.
        if (code >= 0x10000) {
            code -= 0x10000;
            *out++ = static_cast<char16_t>(0xD800 + (code >> 10));
            *out++ = static_cast<char16_t>(0xDC00 + (code & 0x3FF));
        } else {
            *out++ = static_cast<char16_t>(code);
        }
        i += length;
    }
    wide.resize(static_cast<std::size_t>(out - wide.data()));
}

std::string Utf8FromUtf16(std::u16string_view text) {
    std::string narrow;
    narrow.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t code = text[i];
        // A high surrogate at the very end, or before anything but a low one, falls through to the
        // "?" branch, and the unit after it is still read on its own.
        if (IsHighSurrogate(text[i]) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
            code = CodePoint(text[i], text[i + 1]);
            ++i;
        } else if (IsHighSurrogate(text[i]) || IsLowSurrogate(text[i])) {
            code = u'?';
        }
        if (code < 0x80) {
            narrow += static_cast<char>(code);
        } else if (code < 0x800) {
            narrow += static_cast<char>(0xC0 | (code >> 6));
            narrow += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            narrow += static_cast<char>(0xE0 | (code >> 12));
            narrow += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            narrow += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            narrow += static_cast<char>(0xF0 | (code >> 18));
            narrow += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            narrow += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            narrow += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    return narrow;
}

} // namespace trajectory
