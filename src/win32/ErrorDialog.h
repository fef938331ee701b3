// SPDX-License-Identifier: MIT
// The modal error dialog: error icon, the text, and the buttons OK (the default) then Cancel.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace trajectory::win32 {

// Shows the dialog owned by `owner` (a task dialog where comctl32 has one, else the dialog of
// the program's resources) and returns true when the user chose OK. Cancel, Escape and the
// close box return false.
bool ShowErrorDialog(HINSTANCE instance, HWND owner, const std::wstring& title,
                     std::wstring_view text);

// What the dialog shows of a text, so that it fits on the screen with its buttons: a line wider
// than maxWidth (in dc's font) is shortened in its middle, and of more than maxLines lines the
// first and last ones are kept around a line "…". A text that fits is shown as it is.
std::wstring Displayed(std::wstring_view text, HDC dc, int maxWidth, int maxLines);

} // namespace trajectory::win32
