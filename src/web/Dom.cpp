// SPDX-License-Identifier: MIT
#include "Dom.h"

#include "Unicode.h"

#include <emscripten/em_js.h>
#include <emscripten/em_macros.h>

#include <cmath>
#include <cstddef>
#include <cstdint>

namespace trajectory::web::dom {

using emscripten::val;

namespace {

// A script string with exactly these UTF-16 code units.
val ScriptString(std::u16string_view text) {
    static const val decoder = val::global("TextDecoder").new_(std::string("utf-16le"));
    return decoder.call<val>(
        "decode", val(emscripten::typed_memory_view(
                      text.size(), reinterpret_cast<const std::uint16_t*>(text.data()))));
}

// A script string of UTF-8 text, decoded by the browser straight from the program's memory: a
// std::string crosses otherwise as a copy that the binding's script then reads byte by byte, which
// for a picture's markup of tens of kilobytes costs more than the decoding.
val ScriptString(std::string_view text) {
    static const val decoder = val::global("TextDecoder").new_(std::string("utf-8"));
    return decoder.call<val>(
        "decode", val(emscripten::typed_memory_view(
                      text.size(), reinterpret_cast<const unsigned char*>(text.data()))));
}

val DocumentObject() {
    return val::global("document");
}

// The program's way in, bound to a handler and its argument.
val EntryFor(int handler, int argument) {
    return val::module_property(EventEntryName).call<val>("bind", val::null(), handler, argument);
}

} // namespace

std::string TObject::String(const char* property) const {
    return Js[property].as<std::string>();
}

bool TObject::Flag(const char* property) const {
    return Js[property].as<bool>();
}

double TObject::Number(const char* property) const {
    return Js[property].as<double>();
}

TElement::TElement() : TObject(val::undefined()) {}

bool TElement::Exists() const {
    return !Js.isNull() && !Js.isUndefined();
}

bool TElement::Is(const TElement& other) const {
    return Js.strictlyEquals(other.Js);
}

std::string TElement::Tag() const {
    return String("tagName");
}

TElement TElement::Object(const char* property) const {
    return TElement(Js[property]);
}

void TElement::Set(const char* property, const std::string& value) {
    Js.set(property, value);
}

void TElement::SetFlag(const char* property, bool value) {
    Js.set(property, value);
}

void TElement::SetText(const std::string& text) {
    Js.set("textContent", text);
}

void TElement::SetText(std::u16string_view text) {
    Js.set("textContent", ScriptString(text));
}

void TElement::ShowText(const std::string& text) {
    if (String("textContent") != text) {
        SetText(text);
    }
}

void TElement::SetMarkup(const std::string& markup) {
    Js.set("innerHTML", ScriptString(std::string_view(markup)));
}

void TElement::AppendMarkup(const std::string& markup) {
    Js.call<void>("insertAdjacentHTML", std::string("beforeend"),
                  ScriptString(std::string_view(markup)));
}

void TElement::AppendText(const std::string& tail) {
    if (tail.empty()) {
        return;
    }
    // The element holds one text node while its text is not empty (the markup's, or the one
    // made here for the first tail); each later tail goes on the end of that node.
    const val text = Js["firstChild"];
    if (text.isNull()) {
        Js.set("textContent", tail);
    } else {
        text.call<void>("appendData", tail);
    }
}

void TElement::Append(std::u16string_view text) {
    Js.call<void>("append", ScriptString(text));
}

void TElement::Append(const TElement& child) {
    Js.call<void>("append", child.Js);
}

std::string TElement::Value() const {
    // The browser's own encoder, straight into the program's memory: a pasted text of many
    // megabytes crosses once, in the time the browser takes to encode it. A text with an
    // unpaired surrogate (a script's value; no keyboard types one) crosses as UTF-16 instead, for
    // the shell's conversion, which reads it as the desktop programs do.
    static const val encoder = val::global("TextEncoder").new_();
    const val value = Js["value"];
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

std::string TElement::Attribute(const char* name) const {
    const val value = Js.call<val>("getAttribute", std::string(name));
    return value.isNull() ? std::string() : value.as<std::string>();
}

void TElement::SetAttribute(const char* name, const std::string& value) {
    Js.call<void>("setAttribute", std::string(name), value);
}

void TElement::RemoveAttribute(const char* name) {
    Js.call<void>("removeAttribute", std::string(name));
}

void TElement::SetClass(const char* name, bool on) {
    Js["classList"].call<void>("toggle", std::string(name), on);
}

void TElement::SetStyle(const char* property, const std::string& value) {
    Js["style"].set(property, value);
}

std::string TElement::ComputedStyle(const char* property) const {
    return val::global("getComputedStyle")(Js)[property].as<std::string>();
}

void TElement::Call(const char* method) const {
    Js.call<void>(method);
}

void TElement::Call(const char* method, const std::string& argument) const {
    Js.call<void>(method, argument);
}

void TElement::SetSelection(double start, double end, const std::string& direction) {
    Js.call<void>("setSelectionRange", start, end, direction);
}

void TElement::ScrollIntoView() const {
    val options = val::object();
    options.set("block", std::string("nearest"));
    Js.call<void>("scrollIntoView", options);
}

void TElement::Listen(const char* type, int handler, int argument) const {
    Js.call<void>("addEventListener", std::string(type), EntryFor(handler, argument));
}

TElement::TBox TElement::Box() const {
    const val box = Js.call<val>("getBoundingClientRect");
    return {box["left"].as<double>(), box["top"].as<double>(), box["width"].as<double>(),
            box["height"].as<double>()};
}

bool TElement::Drawn() const {
    return Js.call<val>("getClientRects")["length"].as<int>() > 0;
}

bool TElement::Contains(const TElement& other) const {
    return Js.call<bool>("contains", other.Js);
}

std::vector<TElement> TElement::Query(const char* selectors) const {
    const val all = Js.call<val>("querySelectorAll", std::string(selectors));
    const int count = all["length"].as<int>();
    std::vector<TElement> elements;
    elements.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        elements.emplace_back(all[i]);
    }
    return elements;
}

TElement TElement::Closest(const char* selectors) const {
    return TElement(Js.call<val>("closest", std::string(selectors)));
}

TElement TElement::Item(int index) const {
    return TElement(Js[index]);
}

void TElement::DeleteLastRow() {
    Js.call<void>("deleteRow", -1);
}

namespace {

using emscripten::EM_VAL;

// Each row and cell reached from the one before it, its angle as an attribute: the section's
// and the rows' collections of rows and cells and the rows' data sets made the call about a
// third slower for a table of 89 rows whose figures all change.
// clang-format off
EM_JS(void, ShowRowsOf, (EM_VAL section, EM_VAL lines), {
  const all = Emval.toValue(lines).split("\n");
  let row = Emval.toValue(section).firstElementChild;
  for (let r = 0; r < all.length; ++r, row = row.nextElementSibling) {
    const fields = all[r].split("\t");
    if (row.className !== fields[0]) row.className = fields[0];
    if (row.getAttribute("data-angle") !== fields[1]) row.setAttribute("data-angle", fields[1]);
    let cell = row.firstElementChild;
    for (let c = 1; c < fields.length; ++c, cell = cell.nextElementSibling) {
      const node = cell.firstChild;
      if (!node) cell.textContent = fields[c];
      else if (node.data !== fields[c]) node.data = fields[c];
    }
  }
});
// clang-format on

// The observer calls its function with its changes and itself; the program's way in takes one
// event.
// clang-format off
EM_JS(bool, ObserveSizeOf, (EM_VAL element, EM_VAL entry), {
  if (typeof ResizeObserver === "undefined") return false;
  const call = Emval.toValue(entry);
  new ResizeObserver((changes) => call(changes)).observe(Emval.toValue(element));
  return true;
});
// clang-format on

} // namespace

bool TElement::ObserveSize(int handler, int argument) const {
    return ObserveSizeOf(Js.as_handle(), EntryFor(handler, argument).as_handle());
}

void TElement::ShowRows(const std::string& lines) const {
    ShowRowsOf(Js.as_handle(), ScriptString(std::string_view(lines)).as_handle());
}

TElement ElementById(std::string_view id) {
    return TElement(DocumentObject().call<val>("getElementById", std::string(id)));
}

TElement CreateElement(const char* tag) {
    return TElement(DocumentObject().call<val>("createElement", std::string(tag)));
}

TElement Document() {
    return TElement(DocumentObject());
}

TElement Window() {
    return TElement(val::global("window"));
}

TElement ActiveElement() {
    return TElement(DocumentObject()["activeElement"]);
}

void ClearSelection() {
    DocumentObject().call<val>("getSelection").call<void>("removeAllRanges");
}

TElement TEvent::Target() const {
    return TElement(Js["target"]);
}

TElement TEvent::CurrentTarget() const {
    return TElement(Js["currentTarget"]);
}

void TEvent::PreventDefault() const {
    Js.call<void>("preventDefault");
}

void TEvent::StopPropagation() const {
    Js.call<void>("stopPropagation");
}

namespace {

// A canvas' 2D context, made once.
val& MeterContext() {
    static val context = DocumentObject()
                             .call<val>("createElement", std::string("canvas"))
                             .call<val>("getContext", std::string("2d"));
    return context;
}

} // namespace

TTextMeter::TTextMeter(const TElement& fontOf) {
    MeterContext().set("font", fontOf.ComputedStyle("font"));
}

double TTextMeter::Width(std::u16string_view text) const {
    return MeterContext().call<val>("measureText", ScriptString(text))["width"].as<double>();
}

std::string CallGlobal(const char* function, const std::string& argument) {
    return val::global(function)(argument).as<std::string>();
}

std::string Address(const char* part) {
    return val::global("location")[part].as<std::string>();
}

bool AddressHasParameter(const char* name) {
    return val::global("URLSearchParams")
        .new_(val::global("location")["search"])
        .call<bool>("has", std::string(name));
}

std::vector<std::string> BrowserLanguages() {
    const val languages = val::global("navigator")["languages"];
    std::vector<std::string> tags;
    if (!languages.isUndefined() && !languages.isNull()) {
        const int count = languages["length"].as<int>();
        for (int i = 0; i < count; ++i) {
            tags.push_back(languages[i].as<std::string>());
        }
    }
    return tags;
}

void RegisterServiceWorker(const char* script) {
    const val workers = val::global("navigator")["serviceWorker"];
    if (!workers.isUndefined()) {
        workers.call<val>("register", std::string(script));
    }
}

void CopyToClipboard(const std::string& text, int handler, int argument) {
    const val clipboard = val::global("navigator")["clipboard"];
    if (!clipboard.isUndefined()) {
        clipboard.call<val>("writeText", text).call<val>("then", EntryFor(handler, argument));
    }
}

} // namespace trajectory::web::dom
