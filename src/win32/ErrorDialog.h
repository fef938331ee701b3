// SPDX-License-Identifier: MIT
// The modal error dialog: error icon, the text, and the buttons OK (the default) then Cancel.
#pragma once

#include <windows.h>

#include "Errors.h"

#include <string>

namespace trajectory::win32 {

// Shows the dialog for a fault, owned by `owner`: a task dialog where comctl32 has one and
// visual styles are on, else the program's own dialog, from its resources, with the same title,
// icon, text and buttons; each draws the shell's report of the fault, made once, measured in its
// own font. Returns true when the user chose OK; Cancel, Escape and the close box return false.
bool ShowErrorDialog(HINSTANCE instance, HWND owner, const std::wstring& title,
                     const TFault& fault);

} // namespace trajectory::win32
