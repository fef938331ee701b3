// SPDX-License-Identifier: MIT
// Static text that sizes itself to its text, has no background and never wraps: a window of the
// standard STATIC class, so that screen readers and tests read it with WM_GETTEXT.
#pragma once

#include <windows.h>

#include <string_view>

class TLabel {
public:
    HWND Handle = nullptr;

    // Replaces the text and resizes the label to it, keeping its top-left corner.
    void SetText(std::wstring_view text);
    // The same as SetText(text + tail), measuring only the tail.
    void AppendText(std::wstring_view tail);
    // Measures the whole text again, in the label's current font.
    void Remeasure();

private:
    void Resize();

    int Advance = 0; // width of the text in the label's font
};
