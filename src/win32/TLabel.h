// SPDX-License-Identifier: MIT
// Static text that sizes itself to its text, has no background and never wraps: a window of the
// standard STATIC class, so that screen readers and tests read it with WM_GETTEXT.
#pragma once

#include <windows.h>

#include <string_view>

class TLabel {
public:
    HWND Handle = nullptr;

    // The size of text in the font selected into dc: what a label with that text takes.
    static SIZE Extent(HDC dc, std::wstring_view text);

    // The label's window has been given a new font and the size of its text in it.
    void Measured(SIZE extent) noexcept;
    // Replaces the text and resizes the label to it, keeping its top-left corner.
    void SetText(std::wstring_view text);
    // The same as SetText(text + tail), measuring only the tail.
    void AppendText(std::wstring_view tail);

private:
    void Resize();
    SIZE Measure(std::wstring_view text) const;

    SIZE Size{0, 0}; // of the text in the label's font
};
