// SPDX-License-Identifier: MIT
// What a screen reader is told of a change away from the focus (what a press appended to
// Label8), on the Windows API.
#pragma once

#include <windows.h>

#include <string_view>

// A label of its own for what was last announced, inside the label whose changes it tells of:
// it takes no room and no input, so a sighted user never meets it, and its text is what a
// screen reader reads at each announcement. Each announcement is raised as UI Automation's
// notification where the system has it, and otherwise as the label's live-region change, the
// Active Accessibility event that screen readers read a polite live region by.
class TAnnouncement {
public:
    // Makes the announcement's label inside `label`; throws std::system_error where it cannot.
    void Create(HWND label, HINSTANCE instance);
    // Says words once; empty words say nothing.
    void Announce(std::wstring_view words);

private:
    HWND Handle = nullptr; // a child of the label told of, which owns it, not this object
};
