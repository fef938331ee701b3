// SPDX-License-Identifier: MIT
#include "Application.h"

#include "ErrorDialog.h"

#include <emscripten/val.h>

using emscripten::val;

TApplication* Application = nullptr;

TApplication::TApplication(std::string title) : Title_(std::move(title)) {
    Application = this;
}

trajectory::TDialogAnswer TApplication::HandleException(std::string_view message) {
    try {
        DialogOpen = true;
        trajectory::web::ShowErrorDialog(Title_, message);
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
        trajectory::web::CloseErrorDialog();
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
