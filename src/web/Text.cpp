// SPDX-License-Identifier: MIT
#include "Text.h"

#include <cstdint>
#include <cstring>

namespace trajectory::web {

std::u16string Utf16FromUtf8(std::string_view text) {
    // Written through a pointer into a buffer of the most units the text can need (one a byte),
    // with runs of ASCII taken eight bytes at a time: a pasted text of many megabytes is one
    // tight pass, even before the browser has optimised this code.
    std::u16string wide(text.size(), u'\0');
    char16_t* out = wide.data();
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    for (std::size_t i = 0; i < text.size();) {
        if (i + 8 <= text.size()) {
            std::uint64_t eight;
            std::memcpy(&eight, text.data() + i, sizeof eight);
            if ((eight & 0x8080808080808080u) == 0) {
                for (int k = 0; k < 8; ++k) {
                    *out++ = static_cast<char16_t>((eight >> (8 * k)) & 0x7Fu);
                }
                i += 8;
                continue;
            }
        }
        const unsigned char lead = byte(i);
        std::size_t length = 0;
        char32_t code = 0;
        unsigned char low = 0x80, high = 0xBF; // the range of the second byte
        if (lead < 0x80) {
            length = 1;
            code = lead;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            code = lead & 0x1Fu;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            code = lead & 0x0Fu;
            low = lead == 0xE0 ? 0xA0 : 0x80;
            high = lead == 0xED ? 0x9F : 0xBF;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            code = lead & 0x07u;
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF;
        }
        bool wellFormed = length > 0 && i + length <= text.size();
        for (std::size_t k = 1; wellFormed && k < length; ++k) {
            const unsigned char next = byte(i + k);
            wellFormed = k == 1 ? next >= low && next <= high : (next & 0xC0) == 0x80;
            code = (code << 6) | (next & 0x3Fu);
        }
        if (!wellFormed) {
            *out++ = u'\uFFFD';
            ++i;
            continue;
        }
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
    return wide;
}

emscripten::val ScriptString(std::u16string_view text) {
    using emscripten::val;
    static const val decoder = val::global("TextDecoder").new_(std::string("utf-16le"));
    return decoder.call<val>(
        "decode", val(emscripten::typed_memory_view(
                      text.size(), reinterpret_cast<const std::uint16_t*>(text.data()))));
}

} // namespace trajectory::web
