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

// What the dialog shows of a text, so that it fits on the screen with its buttons: of the
// message (what comes before the last empty line) a line wider than maxWidth (in dc's font, and
// at least as wide as the fixed lines) is shortened in its middle, and of more than maxLines
// lines the first and last ones are kept around a line "…"; the empty line and the fixed lines
// after it are always shown whole. The user's text between the message's first and last double
// quote is isolated (FSI ... PDI, each message line opened with LRM), so that no right-to-left
// mark in it reorders the message's own words.
std::wstring Displayed(std::wstring_view text, HDC dc, int maxWidth, int maxLines);

} // namespace trajectory::win32
