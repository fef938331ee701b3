// SPDX-License-Identifier: MIT
// Texts between the program (UTF-8, and UTF-16 for the dialog's rule) and the page's script.
#pragma once

#include <emscripten/val.h>

#include <string>
#include <string_view>

namespace trajectory::web {

// UTF-8 as UTF-16; a byte that is not part of a well-formed sequence becomes U+FFFD.
std::u16string Utf16FromUtf8(std::string_view text);

// A script string with exactly these UTF-16 code units.
emscripten::val ScriptString(std::u16string_view text);

} // namespace trajectory::web
