// SPDX-License-Identifier: MIT
#include "Controls.h"

namespace trajectory::web {

val ElementById(std::string_view id) {
    return val::global("document").call<val>("getElementById", std::string(id));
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
