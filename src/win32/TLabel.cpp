// SPDX-License-Identifier: MIT
#include "TLabel.h"

#include "Owned.h"
#include "Text.h"

#include <algorithm>
#include <limits>
#include <string>

namespace {

// A label wider than this is cut by the window's edge long before: GDI keeps sizes within it.
constexpr int MaxWidth = 0x7FFF;

struct TExtent {
    int Width;
    int Height;
};

TExtent Measure(HWND label, std::wstring_view text) {
    const TWindowDC dc(label);
    const TSelected font(dc.get(),
                         reinterpret_cast<HGDIOBJ>(SendMessageW(label, WM_GETFONT, 0, 0)));
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc.get(), &metrics);
    long long width = 0;
    // In pieces, since GetTextExtentPoint32W counts in int.
    constexpr std::size_t Piece = 1 << 16;
    for (std::size_t start = 0; start < text.size() && width <= MaxWidth; start += Piece) {
        const std::wstring_view piece = text.substr(start, Piece);
        SIZE size{};
        GetTextExtentPoint32W(dc.get(), piece.data(), static_cast<int>(piece.size()), &size);
        width += size.cx;
    }
    return {static_cast<int>(std::min<long long>(width, MaxWidth)), metrics.tmHeight};
}

} // namespace

void TLabel::SetText(std::wstring_view text) {
    const std::wstring copy(text);
    SetWindowTextW(Handle, copy.c_str());
    Advance = Measure(Handle, text).Width;
    Resize();
}

void TLabel::AppendText(std::wstring_view tail) {
    if (tail.empty()) {
        return;
    }
    std::wstring text = trajectory::win32::WindowText(Handle);
    text += tail;
    SetWindowTextW(Handle, text.c_str());
    Advance = std::min(MaxWidth, Advance + Measure(Handle, tail).Width);
    Resize();
}

void TLabel::Remeasure() {
    Advance = Measure(Handle, trajectory::win32::WindowText(Handle)).Width;
    Resize();
}

void TLabel::Resize() {
    const HWND parent = GetParent(Handle);
    RECT before{};
    GetWindowRect(Handle, &before);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&before), 2);
    const int height = Measure(Handle, {}).Height;
    SetWindowPos(Handle, nullptr, 0, 0, Advance, height,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
    RECT after{};
    GetWindowRect(Handle, &after);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&after), 2);
    // The label draws no background: what lay under its old and its new text is drawn again,
    // the window's background first, then every label over it.
    RECT area{};
    UnionRect(&area, &before, &after);
    RedrawWindow(parent, &area, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}
