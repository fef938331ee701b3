// SPDX-License-Identifier: MIT
#include "Controls.h"

#include "Unicode.h"

#include <cstddef>
#include <utility>

namespace trajectory::web {

val ElementById(std::string_view id) {
    return val::global("document").call<val>("getElementById", std::string(id));
}

void Listen(const val& target, const char* type, THandler handler, int argument) {
    target.call<void>("addEventListener", std::string(type),
                      val::module_property("DomEvent")
                          .call<val>("bind", val::null(), static_cast<int>(handler), argument));
}

void TLabel::AppendCaption(const std::string& tail) {
    if (tail.empty()) {
        return;
    }
    // The label holds one text node while its text is not empty (the markup's, or the one made
    // here for the first tail); each later tail goes on the end of that node.
    const val text = Element["firstChild"];
    if (text.isNull()) {
        Element.set("textContent", tail);
    } else {
        text.call<void>("appendData", tail);
    }
}

std::string TEdit::Text() const {
    // The browser's own encoder, straight into the program's memory: a pasted text of many
    // megabytes crosses once, in the time the browser takes to encode it. A text with an
    // unpaired surrogate (a script's value; no keyboard types one) crosses as UTF-16 instead, for
    // the shell's conversion, which reads it as the desktop programs do.
    static const val encoder = val::global("TextEncoder").new_();
    const val value = Element["value"];
    if (value["isWellFormed"].isUndefined() || !value.call<bool>("isWellFormed")) {
        return Utf8FromUtf16(value.as<std::u16string>());
    }
    const auto into = [&](std::string& text, std::size_t at, const val& part) {
        const val done = encoder.call<val>(
            "encodeInto", part,
            val(emscripten::typed_memory_view(text.size() - at,
                                              reinterpret_cast<unsigned char*>(text.data() + at))));
        return std::pair(done["read"].as<std::size_t>(), done["written"].as<std::size_t>());
    };
    // As many bytes as units for ASCII; where that is not enough, three a unit for the rest.
    const std::size_t units = value["length"].as<std::size_t>();
    std::string text(units, '\0');
    auto [read, written] = into(text, 0, value);
    if (read < units) {
        text.resize(written + 3 * (units - read));
        written += into(text, written, value.call<val>("substring", read)).second;
    }
    text.resize(written);
    return text;
}

} // namespace trajectory::web
