// SPDX-License-Identifier: MIT
// The form's controls: thin owners of the page's elements, which the generated markup made from
// the layout. Texts cross into the program as UTF-8.
#pragma once

#include "Dom.h"

#include <string>
#include <string_view>
#include <utility>

namespace trajectory::web {

// The program's handlers of the page's events. The browser calls each through the program's one
// way in, which main.cpp registers and which runs it inside the application's error guard.
enum class THandler {
    FormControlEvent, // the event of a layout's connection, by its number
    FormKeyDown,
    FormMouseDown,
    PicturePointerMoved,
    PicturePointerLeft,
    PagePointerDown,
    PictureSaveClicked,
    PictureResized,
    PictureSameScaleChanged,
    TableEvent, // the table's, by its kind of event
    ErrorDialogOk,
    ErrorDialogCancel,
    ErrorDialogClosed,
    ErrorDialogKeyDown,
    ErrorDialogMouseDown,
};

// Has the browser call `handler` with each event of that type on target, and `argument`.
inline void Listen(const dom::TElement& target, const char* type, THandler handler,
                   int argument = 0) {
    target.Listen(type, static_cast<int>(handler), argument);
}

// Has the browser call `handler` with `argument` each time it lays target out at a new size;
// false where it cannot.
inline bool ObserveSize(const dom::TElement& target, THandler handler, int argument = 0) {
    return target.ObserveSize(static_cast<int>(handler), argument);
}

class TControl {
public:
    explicit TControl(std::string_view name) : Element(dom::ElementById(name)) {}
    explicit TControl(dom::TElement element) : Element(std::move(element)) {}
    const dom::TElement& Handle() const noexcept { return Element; }

protected:
    dom::TElement Element;
};

// A static text that sizes itself to its text and has no background (the style sheet's
// .TLabel).
class TLabel : public TControl {
public:
    using TControl::TControl;
    // Adds tail to the end of the text: only the tail crosses into the page, however long the
    // text has grown, and the text is never read back.
    void AppendCaption(const std::string& tail) { Element.AppendText(tail); }
};

// The browser's own one-line text input.
class TEdit : public TControl {
public:
    using TControl::TControl;
    std::string Text() const { return Element.Value(); }
};

class TButton : public TControl {
public:
    using TControl::TControl;
};

} // namespace trajectory::web
