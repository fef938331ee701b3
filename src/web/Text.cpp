// SPDX-License-Identifier: MIT
#include "Text.h"

namespace trajectory::web {

emscripten::val ScriptString(std::u16string_view text) {
    using emscripten::val;
    static const val decoder = val::global("TextDecoder").new_(std::string("utf-16le"));
    // The view aliases the program's own memory without copying it; decode reads it before
    // returning, so text must live only through this call.
    return decoder.call<val>(
        "decode", val(emscripten::typed_memory_view(
                      text.size(), reinterpret_cast<const std::uint16_t*>(text.data()))));
}

} // namespace trajectory::web
