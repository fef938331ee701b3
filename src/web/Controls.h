// SPDX-License-Identifier: MIT
// The form's controls: thin owners of the page's elements, which the generated markup made from
// the layout. Texts cross into the program as UTF-8.
#pragma once

#include <emscripten/val.h>

#include <string>
#include <string_view>

namespace trajectory::web {

using emscripten::val;

// The element with the given id (an HTML element, or undefined when the page has none).
val ElementById(std::string_view id);

class TControl {
public:
    explicit TControl(std::string_view name) : Element(ElementById(name)) {}
    const val& Handle() const noexcept { return Element; }

protected:
    val Element;
};

// A static text that sizes itself to its text and has no background (the style sheet's
// .TLabel); the program keeps its text, so that appending never reads the page back.
class TLabel : public TControl {
public:
    explicit TLabel(std::string_view name);
    const std::string& Caption() const noexcept { return Text; }
    void SetCaption(std::string caption);

private:
    std::string Text;
};

// The browser's own one-line text input.
class TEdit : public TControl {
public:
    using TControl::TControl;
    std::string Text() const;
};

class TButton : public TControl {
public:
    using TControl::TControl;
};

} // namespace trajectory::web
