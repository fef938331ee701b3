// SPDX-License-Identifier: MIT
// The page's DOM as the program reaches it: elements found by id or made, their texts,
// attributes, properties and classes, the focus, the events that the browser hands in and the few
// browser functions that the page calls. The only code of the page that speaks to the browser
// through Emscripten's val; texts cross as UTF-8, or as UTF-16 where the shell made them so.
#pragma once

#include <emscripten/val.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace trajectory::web::dom {

// What an element and an event of the page have in common: their properties' values.
class TObject {
public:
    std::string String(const char* property) const;
    bool Flag(const char* property) const;
    double Number(const char* property) const;

protected:
    explicit TObject(emscripten::val object) : Js(std::move(object)) {}
    emscripten::val Js;
};

// An element of the page, a collection of them (a table's "rows", a row's "cells"), or the
// document or the window as the targets of events; or none (an id that the page does not have).
class TElement : public TObject {
public:
    TElement();
    explicit TElement(emscripten::val object) : TObject(std::move(object)) {}

    bool Exists() const;
    // The same object of the page.
    bool Is(const TElement& other) const;
    // "INPUT", "BUTTON", ...
    std::string Tag() const;

    // An object that a property holds, and a property set.
    TElement Object(const char* property) const;
    void Set(const char* property, const std::string& value);
    void SetFlag(const char* property, bool value);

    // The element's whole text, and its markup; markup after its last child.
    void SetText(const std::string& text);
    void SetText(std::u16string_view text);
    void SetMarkup(const std::string& markup);
    void AppendMarkup(const std::string& markup);
    // Sets the text where it differs from the one the element shows: the same text set again is
    // a new text node, which the browser lays out and paints again with what lies around it.
    void ShowText(const std::string& text);
    // Adds tail to the end of the text: only the tail crosses into the page, however long the
    // text has grown, and the text is never read back.
    void AppendText(const std::string& tail);
    // A text, or an element, after the element's last child.
    void Append(std::u16string_view text);
    void Append(const TElement& child);
    // The value of an input element (a text with an unpaired surrogate as the shell reads it).
    std::string Value() const;

    // An attribute ("" where it has none), set, or removed.
    std::string Attribute(const char* name) const;
    void SetAttribute(const char* name, const std::string& value);
    void RemoveAttribute(const char* name);
    // A class of the element, on or off; a property of its own style.
    void SetClass(const char* name, bool on);
    void SetStyle(const char* property, const std::string& value);
    // The value of a property of the element's computed style.
    std::string ComputedStyle(const char* property) const;

    // A method that answers nothing, called with no argument ("focus", "select", "showModal",
    // "close", ...) or with a text.
    void Call(const char* method) const;
    void Call(const char* method, const std::string& argument) const;
    // Sets an input's selection.
    void SetSelection(double start, double end, const std::string& direction);
    void ScrollIntoView() const; // only as far as it takes
    // Has the browser call the program's way in with handler and argument for each event of
    // that type here.
    void Listen(const char* type, int handler, int argument) const;
    // Has the browser call the program's way in with handler and argument, and the observer's
    // list of changes as the event, each time it lays the element out at a new size (the first
    // time it lays it out too), after the layout and before the paint: the size is known then
    // without a layout of its own. False where the browser cannot observe sizes (and calls
    // nothing).
    bool ObserveSize(int handler, int argument) const;

    // Where the element is drawn, in CSS pixels of the viewport; whether it is drawn at all.
    struct TBox {
        double Left, Top, Width, Height;
    };
    TBox Box() const;
    bool Drawn() const;

    // Whether the element holds other (or is it), the elements in it that match a selector in
    // the page's order, the innermost one around it that does, and of a collection the index'th.
    bool Contains(const TElement& other) const;
    std::vector<TElement> Query(const char* selectors) const;
    TElement Closest(const char* selectors) const;
    TElement Item(int index) const;
    // A table section's last row taken away.
    void DeleteLastRow();
    // A table section's first rows set from one text, a line a row: the row's class and then
    // its cells' texts, separated by tabs (no text holds a tab or a line feed). A row's class and
    // angle (its data-angle, the text of its first cell) and a cell's text are set only where
    // they differ, the text in the text node that the cell holds: one call for the whole table,
    // where a few for every cell would cost more than the browser's work that they cause.
    void ShowRows(const std::string& lines) const;
};

TElement ElementById(std::string_view id);
TElement CreateElement(const char* tag);
TElement Document();
TElement Window();
// The element that has the focus (the body where none has).
TElement ActiveElement();
// Drops the document's selection.
void ClearSelection();

// An event that the browser handed in.
class TEvent : public TObject {
public:
    explicit TEvent(emscripten::val event) : TObject(std::move(event)) {}

    std::string Key() const { return String("key"); }
    TElement Target() const;
    TElement CurrentTarget() const;
    void PreventDefault() const;
    void StopPropagation() const;
};

// The name of the program's one way in, which the browser calls with a handler's number, its
// argument and the event, and the function that main binds to it: Run with the event as the
// page's.
inline constexpr char EventEntryName[] = "DomEvent";
template <void (*Run)(int handler, int argument, const TEvent& event)>
void EventEntry(int handler, int argument, emscripten::val event) {
    Run(handler, argument, TEvent(std::move(event)));
}

// The width of texts as an element's font draws them, in CSS pixels.
class TTextMeter {
public:
    explicit TTextMeter(const TElement& fontOf);
    double Width(std::u16string_view text) const;
};

// A global function of the page called with a text, answering a text: "encodeURIComponent".
std::string CallGlobal(const char* function, const std::string& argument);
// A part of the page's address: "pathname", "protocol"; whether its query has a parameter.
std::string Address(const char* part);
bool AddressHasParameter(const char* name);
// The browser's languages, most preferred first.
std::vector<std::string> BrowserLanguages();
// Registers the service worker of that script, where the browser has service workers; a
// refusal leaves the page as it is.
void RegisterServiceWorker(const char* script);
// Writes text to the clipboard where the page has one; once it is there, the program's way in
// is called with handler and argument.
void CopyToClipboard(const std::string& text, int handler, int argument);

} // namespace trajectory::web::dom
