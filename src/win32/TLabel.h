// SPDX-License-Identifier: MIT
// Static text that sizes itself to its text, has no background and never wraps: a window of the
// standard STATIC class, whose text the label keeps itself, answering WM_GETTEXT from it (so that
// screen readers and tests read it as from any static), and of which it draws only what can show
// inside its parent. A press that appends to a long text then costs what the appended part does.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

class TLabel {
public:
    TLabel() = default;
    TLabel(const TLabel&) = delete;
    TLabel& operator=(const TLabel&) = delete;

    HWND Handle = nullptr;

    // Takes over the static `control`, with the text it has.
    void Attach(HWND control);

    // The size of text in the font selected into dc: what a label with that text takes.
    static SIZE Extent(HDC dc, std::wstring_view text);

    // The label's window has been given a new font and the size of its text in it.
    void Measured(SIZE extent) noexcept;
    // Replaces the text and resizes the label to it, keeping its top-left corner.
    void SetText(std::wstring_view text);
    // The same as SetText(text + tail), measuring only the tail.
    void AppendText(std::wstring_view tail);
    const std::wstring& Text() const noexcept { return Shown; }

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                      UINT_PTR id, DWORD_PTR data);
    LRESULT OnGetText(std::size_t room, wchar_t* text) const noexcept;
    LRESULT OnSetText(const wchar_t* text) noexcept;
    void OnPaint() noexcept;
    void Resize();
    SIZE Measure(std::wstring_view text) const;

    std::wstring Shown;
    SIZE Size{0, 0}; // of the text in the label's font
};
