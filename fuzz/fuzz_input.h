// SPDX-License-Identifier: MIT
// How a fuzz input is read: the first byte picks the number format, the rest are texts split at
// the byte 0x1F (the unit separator), so that seeds can be written by hand.
#pragma once

#include "NumberEntry.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace fuzz {

inline constexpr trajectory::TFormatSettings Formats[] = {
    {'.', ','},  {'.', ' '},  {',', '.'}, {',', ' '},
    {'.', '\0'}, {',', '\0'}, {',', ','}, {'.', '.'},
};

struct Input {
    trajectory::TFormatSettings format;
    std::vector<std::string_view> texts;
};

inline Input Read(const std::uint8_t* data, std::size_t size) {
    Input input{Formats[size == 0 ? 0 : data[0] % std::size(Formats)], {}};
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    rest.remove_prefix(size == 0 ? 0 : 1);
    for (;;) {
        const std::size_t cut = rest.find('\x1f');
        input.texts.push_back(rest.substr(0, cut));
        if (cut == rest.npos) {
            break;
        }
        rest.remove_prefix(cut + 1);
    }
    return input;
}

// A broken property: report it the way libFuzzer reports a crash.
[[noreturn]] inline void Fail(const char* what) {
    __builtin_fprintf(stderr, "property failed: %s\n", what);
    std::abort();
}

} // namespace fuzz
