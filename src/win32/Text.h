// SPDX-License-Identifier: MIT
// Texts between the wide-character Windows API and the UTF-8 of the calculation.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace trajectory::win32 {

// UTF-16 to UTF-8 and back, by the shell's one policy (Unicode.h): an unpaired surrogate
// becomes "?", a byte that begins no well-formed sequence U+FFFD.
std::string Utf8FromWide(std::wstring_view text);
std::wstring WideFromUtf8(std::string_view text);

// The full path of the program file; empty when it cannot be had.
std::wstring ProgramPath();

// The whole text of a window (WM_GETTEXT), however long.
std::wstring WindowText(HWND window);

} // namespace trajectory::win32
