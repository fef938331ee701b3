// SPDX-License-Identifier: MIT
#include "Application.h"

#include "Controls.h"
#include "ErrorText.h"

#include <string>

using emscripten::val;
using trajectory::web::ElementById;

TApplication* Application = nullptr;

TApplication::TApplication(std::string title) : Title_(std::move(title)) {
    Application = this;
}

namespace {

// The dialog's text, as lines: the message (which may hold line breaks of its own), then the
// empty line and the two lines about OK and Cancel, which are always the last three.
struct TDialogText {
    std::string Message;
    std::string Rest;
};

TDialogText SplitDialogText(const std::string& text) {
    std::size_t cut = text.size();
    for (int lines = 0; lines < 3 && cut != std::string::npos && cut > 0; ++lines) {
        cut = text.rfind('\n', cut - 1);
    }
    if (cut == std::string::npos) {
        return {text, {}};
    }
    return {text.substr(0, cut), text.substr(cut)};
}

} // namespace

void TApplication::HandleException(std::string_view message) noexcept {
    try {
        const TDialogText text = SplitDialogText(trajectory::ErrorDialogText(message));
        val dialog = ElementById("ErrorDialog");
        ElementById("ErrorTitle").set("textContent", Title_);
        // The user's text in an isolate of its own (a <bdi>), so that a right-to-left mark in it
        // cannot reorder the fixed lines, and the accessible text keeps its exact characters.
        ElementById("ErrorMessage").set("textContent", text.Message);
        ElementById("ErrorRest").set("textContent", text.Rest);
        dialog.set("returnValue", std::string());
        DialogOpen = true;
        dialog.call<void>("showModal");
        ElementById("ErrorOK").call<void>("focus"); // the default button
    } catch (...) {
        // Not even the dialog could be shown (out of memory): the report is lost, the program
        // goes on, as it would after OK.
        DialogOpen = false;
    }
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
