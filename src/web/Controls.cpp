// SPDX-License-Identifier: MIT
#include "Controls.h"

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
    return Element["value"].as<std::string>();
}

} // namespace trajectory::web
