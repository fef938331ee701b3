// SPDX-License-Identifier: MIT
#include "ErrorDialog.h"

#include "Application.h"
#include "Controls.h"
#include "ErrorText.h"
#include "Text.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace trajectory::web {
namespace {

constexpr char16_t Lrm = u'\u200E', Fsi = u'\u2068', Pdi = u'\u2069';

val Document() {
    return val::global("document");
}

// The width of a line as the dialog's text draws it, in CSS pixels.
int MeasuredWidth(const val& context, std::u16string_view line) {
    return static_cast<int>(
        std::ceil(context.call<val>("measureText", ScriptString(line))["width"].as<double>()));
}

// A canvas' 2D context, made once, that measures in the dialog's font.
val& Measure() {
    static val context = Document()
                             .call<val>("createElement", std::string("canvas"))
                             .call<val>("getContext", std::string("2d"));
    return context;
}

// Puts the message part of the shown text into the dialog. The shell's rule sets a user's text
// that can reorder apart with an LRM at its line's start and FSI ... PDI around it; the page
// draws the same isolation with the browser's own <bdi>, so that the text that a screen reader
// reads has no marks in it (the paragraph is left to right already).
void ShowMessage(val& element, std::u16string_view message) {
    element.set("textContent", std::string());
    while (!message.empty()) {
        const std::size_t end = std::min(message.find(u'\n'), message.size());
        std::u16string_view line = message.substr(0, end);
        const std::size_t open = line.find(Fsi);
        const std::size_t close = line.rfind(Pdi);
        if (!line.empty() && line.front() == Lrm && open != line.npos && close != line.npos &&
            close > open) {
            element.call<void>("append", ScriptString(line.substr(1, open - 1)));
            val isolate = Document().call<val>("createElement", std::string("bdi"));
            isolate.set("textContent", ScriptString(line.substr(open + 1, close - open - 1)));
            element.call<void>("append", isolate);
            line.remove_prefix(close + 1);
        }
        std::u16string rest(line);
        if (end < message.size()) {
            rest += u'\n';
        }
        element.call<void>("append", ScriptString(rest));
        message.remove_prefix(std::min(end + 1, message.size()));
    }
}

// The edit box that had the focus when the dialog opened, with its selection.
struct TKeptSelection {
    val Edit = val::undefined();
    val Start = val::undefined();
    val End = val::undefined();
    val Direction = val::undefined();
};

TKeptSelection& Kept() {
    static TKeptSelection kept;
    return kept;
}

// Opening a modal dialog while the page's selection lies in an edit box costs the browser time
// in proportion to the box's text (it walks the text for a caret position that the form, inert
// behind the dialog, could hold): seconds for 10 MB. So the selection is dropped before the
// dialog opens. A box that has lost the focus keeps its own selection all the same; the one that
// has the focus gets it back when OK closes the dialog and the focus returns to it.
void DropSelection() {
    TKeptSelection& kept = Kept();
    kept = {};
    const val active = Document()["activeElement"];
    if (!active.isNull() && !active.isUndefined() &&
        active["tagName"].as<std::string>() == "INPUT") {
        kept = {active, active["selectionStart"], active["selectionEnd"],
                active["selectionDirection"]};
    }
    Document().call<val>("getSelection").call<void>("removeAllRanges");
}

void GiveSelectionBack() {
    TKeptSelection& kept = Kept();
    if (!kept.Edit.isUndefined() && Document()["activeElement"].strictlyEquals(kept.Edit)) {
        kept.Edit.call<void>("setSelectionRange", kept.Start, kept.End, kept.Direction);
    }
    kept = {};
}

template <class Handler> void InDialog(Handler&& handler) noexcept {
    try {
        handler();
    } catch (...) {
    }
}

} // namespace

void ShowErrorDialog(const std::string& title, std::string_view message) {
    val dialog = ElementById("ErrorDialog");
    val text = ElementById("ErrorText");
    ElementById("ErrorTitle").set("textContent", title);
    // What the dialog shows, by the shell's rule: it fits two thirds of the window's width, and
    // half its height, measured in the dialog's font.
    val& measure = Measure();
    measure.set("font", val::global("getComputedStyle")(text)["font"]);
    const val window = val::global("window");
    const int width = std::max(200, window["innerWidth"].as<int>() * 2 / 3);
    const double lineHeight = std::max(
        1.0, std::ceil(measure.call<val>("measureText", std::string("Mg"))["fontBoundingBoxAscent"]
                           .as<double>() *
                       1.5));
    const int lines =
        std::max(8, static_cast<int>(window["innerHeight"].as<double>() / 2 / lineHeight));
    const val& context = measure;
    const std::u16string shown = DialogTextShown(
        Utf16FromUtf8(ErrorDialogText(message)), width, lines,
        [&context](std::u16string_view line) { return MeasuredWidth(context, line); },
        TDirectionMarks::Isolates);
    // The fixed lines, from the last empty line on, are the page's text as they stand.
    const std::size_t fixed = std::min(shown.rfind(u"\n\n"), shown.size());
    val messageElement = ElementById("ErrorMessage");
    ShowMessage(messageElement, std::u16string_view(shown).substr(0, fixed));
    ElementById("ErrorRest")
        .set("textContent", ScriptString(std::u16string_view(shown).substr(fixed)));
    dialog.set("returnValue", std::string());
    DropSelection();
    dialog.call<void>("showModal");
    ElementById("ErrorOK").call<void>("focus"); // the default button
}

void CloseErrorDialog() {
    ElementById("ErrorDialog").call<void>("close", std::string("ok"));
    GiveSelectionBack();
}

void ListenToErrorDialog() {
    Listen(ElementById("ErrorOK"), "click", "ErrorDialogOk");
    Listen(ElementById("ErrorCancel"), "click", "ErrorDialogCancel");
    Listen(ElementById("ErrorClose"), "click", "ErrorDialogCancel");
    const val dialog = ElementById("ErrorDialog");
    Listen(dialog, "close", "ErrorDialogClosed");
    Listen(dialog, "keydown", "ErrorDialogKeyDown");
    Listen(dialog, "mousedown", "ErrorDialogMouseDown");
}

void ErrorDialogOk(val /*event*/) {
    Application->Ignore();
}

void ErrorDialogCancel(val /*event*/) {
    Application->Terminate();
}

void ErrorDialogClosed(val event) {
    InDialog([&] {
        if (event["target"]["returnValue"].as<std::string>() != "ok") {
            Application->Terminate();
        }
    });
}

void ErrorDialogKeyDown(val event) {
    InDialog([&] {
        const std::string key = event["key"].as<std::string>();
        if (key == "o" || key == "O") {
            event.call<void>("preventDefault");
            Application->Ignore();
            return;
        }
        if (key != "Tab") {
            return;
        }
        event.call<void>("preventDefault");
        const val ok = ElementById("ErrorOK");
        const val cancel = ElementById("ErrorCancel");
        (Document()["activeElement"].strictlyEquals(ok) ? cancel : ok).call<void>("focus");
    });
}

void ErrorDialogMouseDown(val event) {
    InDialog([&] {
        if (event["target"].strictlyEquals(ElementById("ErrorDialog"))) {
            event.call<void>("preventDefault");
        }
    });
}

} // namespace trajectory::web
