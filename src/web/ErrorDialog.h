// SPDX-License-Identifier: MIT
// The error dialog: the page's HTML dialog with the error icon, the text, and the buttons OK
// (the default) then Cancel.
#pragma once

#include <emscripten/val.h>

#include <string>
#include <string_view>

namespace trajectory::web {

// Opens the dialog over the form for an error's message, titled `title`, with the focus on OK.
// It does not wait, as a desktop dialog does: its buttons answer later, through the
// application's Ignore() and Terminate().
void ShowErrorDialog(const std::string& title, std::string_view message);

// Closes the dialog as OK does.
void CloseErrorDialog();

// Has the browser call the dialog's handlers below.
void ListenToErrorDialog();

// What the browser calls while the dialog is open (main.cpp registers them): OK goes back to
// the form; Cancel, the close box and Escape (the browser closes a modal dialog on Escape by
// itself) end the program. They run while the application's guard runs nothing: an error in
// them (out of memory) cannot be shown in another dialog, and is dropped, so that nothing
// unwinds into the browser.
void ErrorDialogOk(emscripten::val event);
void ErrorDialogCancel(emscripten::val event);
void ErrorDialogClosed(emscripten::val event);
// Inside the dialog, Tab and Shift+Tab go between OK and Cancel only, and O (the access key of
// OK, with Alt or without, as in a desktop dialog) chooses OK.
void ErrorDialogKeyDown(emscripten::val event);
// A click beside the buttons, or on the page behind the dialog, leaves the focus where it was,
// so that Enter still chooses OK.
void ErrorDialogMouseDown(emscripten::val event);

} // namespace trajectory::web
