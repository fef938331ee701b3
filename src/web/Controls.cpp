// SPDX-License-Identifier: MIT
#include "Controls.h"

namespace trajectory::web {

val ElementById(std::string_view id) {
    return val::global("document").call<val>("getElementById", std::string(id));
}

void ShowText(val element, const std::string& text) {
    if (element["textContent"].as<std::string>() != text) {
        element.set("textContent", text);
    }
}

void Listen(const val& target, const char* type, THandler handler, int argument) {
    // The bound function already holds the handler's number and the argument, so the browser's
    // event arrives as the third parameter. Each call binds a new function, so listening twice
    // runs the handler twice an event.
    target.call<void>("addEventListener", std::string(type),
                      val::module_property("DomEvent")
                          .call<val>("bind", val::null(), static_cast<int>(handler), argument));
}

} // namespace trajectory::web
