// SPDX-License-Identifier: MIT
// Names, descriptions and live settings for assistive technology.
#pragma once

#include <windows.h>

namespace trajectory::win32 {

// From now on the control answers Active Accessibility (WM_GETOBJECT for its client object)
// with the standard object of its class, but named `name` and described by `description`
// where these are not empty. The texts must outlive the control.
void GiveAccessibleTexts(HWND control, const wchar_t* name, const wchar_t* description);

// From now on the control's standard object also tells UI Automation, through IAccessibleEx,
// that the control is a polite live region: a screen reader that hears of its live-region
// change reads it out when it is free, wherever the focus is.
void GivePoliteLiveSetting(HWND control);

} // namespace trajectory::win32
