// SPDX-License-Identifier: MIT
// Texts from the program to the page's script (UTF-16, as the shell's Unicode.h makes them).
#pragma once

#include <emscripten/val.h>

#include <string_view>

namespace trajectory::web {

// A script string with exactly these UTF-16 code units.
emscripten::val ScriptString(std::u16string_view text);

} // namespace trajectory::web
