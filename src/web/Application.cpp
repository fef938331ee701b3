// SPDX-License-Identifier: MIT
#include "Application.h"

#include "Controls.h"
#include "ErrorText.h"
#include "Text.h"

#include <algorithm>
#include <cmath>
#include <string>

using emscripten::val;
using trajectory::web::ElementById;
using trajectory::web::ScriptString;
using trajectory::web::Utf16FromUtf8;

TApplication* Application = nullptr;

TApplication::TApplication(std::string title) : Title_(std::move(title)) {
    Application = this;
}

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

} // namespace

trajectory::TDialogAnswer TApplication::HandleException(std::string_view message) {
    try {
        val dialog = ElementById("ErrorDialog");
        val text = ElementById("ErrorText");
        ElementById("ErrorTitle").set("textContent", Title_);
        // What the dialog shows, by the shell's rule: it fits two thirds of the window's width,
        // and half its height, measured in the dialog's font.
        if (Measure.isUndefined()) {
            Measure = Document()
                          .call<val>("createElement", std::string("canvas"))
                          .call<val>("getContext", std::string("2d"));
        }
        Measure.set("font", val::global("getComputedStyle")(text)["font"]);
        const val window = val::global("window");
        const int width = std::max(200, window["innerWidth"].as<int>() * 2 / 3);
        const double lineHeight = std::max(
            1.0,
            std::ceil(Measure.call<val>("measureText", std::string("Mg"))["fontBoundingBoxAscent"]
                          .as<double>() *
                      1.5));
        const int lines =
            std::max(8, static_cast<int>(window["innerHeight"].as<double>() / 2 / lineHeight));
        const val& context = Measure;
        const std::u16string shown = trajectory::DialogTextShown(
            Utf16FromUtf8(trajectory::ErrorDialogText(message)), width, lines,
            [&context](std::u16string_view line) { return MeasuredWidth(context, line); },
            trajectory::TDirectionMarks::Isolates);
        // The fixed lines, from the last empty line on, are the page's text as they stand.
        const std::size_t fixed = std::min(shown.rfind(u"\n\n"), shown.size());
        val messageElement = ElementById("ErrorMessage");
        ShowMessage(messageElement, std::u16string_view(shown).substr(0, fixed));
        ElementById("ErrorRest")
            .set("textContent", ScriptString(std::u16string_view(shown).substr(fixed)));
        dialog.set("returnValue", std::string());
        DialogOpen = true;
        dialog.call<void>("showModal");
        ElementById("ErrorOK").call<void>("focus"); // the default button
    } catch (...) {
        DialogOpen = false; // the guard goes on as after OK
        throw;
    }
    return trajectory::TDialogAnswer::Later;
}

void TApplication::Ignore() noexcept {
    if (!DialogOpen) {
        return;
    }
    DialogOpen = false;
    try {
        ElementById("ErrorDialog").call<void>("close", std::string("ok"));
    } catch (...) {
    }
}

void TApplication::Terminate() noexcept {
    // A page cannot close a tab that the user opened; an installed app's window, or one that a
    // script opened, it can. Where it cannot, the page is replaced by an empty one, which ends
    // the program as surely: nothing of it runs or shows any more.
    try {
        val window = val::global("window");
        window.call<void>("close");
        window["location"].call<void>("replace", std::string("about:blank"));
    } catch (...) {
    }
}
