// SPDX-License-Identifier: MIT
#include "Controls.h"

#include <cstddef>

namespace trajectory::web {

val ElementById(std::string_view id) {
    return val::global("document").call<val>("getElementById", std::string(id));
}

void Listen(const val& target, const char* type, const char* handler) {
    target.call<void>("addEventListener", std::string(type), val::module_property(handler));
}

void Listen(const val& target, const char* type, const char* handler, int argument) {
    target.call<void>("addEventListener", std::string(type),
                      val::module_property(handler).call<val>("bind", val::null(), argument));
}

TLabel::TLabel(std::string_view name)
    : TControl(name), Text(Element["textContent"].as<std::string>()) {}

void TLabel::SetCaption(std::string caption) {
    Text = std::move(caption);
    Element.set("textContent", Text);
}

std::string TEdit::Text() const {
    // The browser's own encoder, and one copy into the program's memory: a pasted text of many
    // megabytes crosses in the time the browser takes to encode it.
    static const val encoder = val::global("TextEncoder").new_();
    const val bytes = encoder.call<val>("encode", Element["value"]);
    std::string text(bytes["length"].as<std::size_t>(), '\0');
    val(emscripten::typed_memory_view(text.size(), reinterpret_cast<unsigned char*>(text.data())))
        .call<void>("set", bytes);
    return text;
}

} // namespace trajectory::web
