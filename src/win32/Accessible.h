// SPDX-License-Identifier: MIT
// Names and descriptions for assistive technology, as the layout gives them.
#pragma once

#include <windows.h>

namespace trajectory::win32 {

// From now on the control answers Active Accessibility (WM_GETOBJECT for its client object)
// with the standard object of its class, but named `name` and described by `description`
// where these are not empty. The texts must outlive the control.
void GiveAccessibleTexts(HWND control, const wchar_t* name, const wchar_t* description);

} // namespace trajectory::win32
