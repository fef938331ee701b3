// SPDX-License-Identifier: MIT
// The error dialog: the page's HTML dialog with the error icon, the text, and the buttons OK
// (the default) then Cancel.
#pragma once

#include "Dom.h"
#include "ErrorGuard.h"
#include "Errors.h"

#include <string>

namespace trajectory::web {

// Opens the dialog over the form for the guard's report number `report` of a fault, titled
// `title`, with the focus on OK: it draws the shell's report, measured in the
// dialog's font for the room the page's viewport gives. It does not wait, as a desktop dialog
// does: its answer comes later, through answer, with that report's number.
void ShowErrorDialog(unsigned report, const std::string& title, const TFault& fault,
                     void (*answer)(unsigned report, TDialogAnswer answer));

// Has the browser call the dialog's handlers below.
void ListenToErrorDialog();

// The dialog's handlers while it is open, which the browser calls as the open report's own
// dialog's (an error in them, out of memory, cannot be shown in another dialog, and is dropped,
// so that nothing unwinds into the browser): OK goes back to the form; Cancel, the close box and
// Escape (the browser closes a modal dialog on Escape by itself) end the program. Each answers
// for the report the dialog shows; a close event that comes after the dialog was answered, or
// opened again for another report, answers nothing.
void ErrorDialogOk(const dom::TEvent& event);
void ErrorDialogCancel(const dom::TEvent& event);
void ErrorDialogClosed(const dom::TEvent& event);
// Inside the dialog, Tab and Shift+Tab go between OK and Cancel only, and Alt+O (the access key
// of OK, with no other modifier) chooses OK. No key of the dialog reaches the form's handlers.
// This is the access key's one rule: OK has no accesskey attribute, whose browser rules take
// Shift+Alt+O too (Chromium, before any handler sees the key) or only that (Firefox), and
// aria-keyshortcuts tells assistive technology of the key.
void ErrorDialogKeyDown(const dom::TEvent& event);
// A click beside the buttons, or on the page behind the dialog, leaves the focus where it was,
// so that Enter still chooses OK.
void ErrorDialogMouseDown(const dom::TEvent& event);

} // namespace trajectory::web
