// SPDX-License-Identifier: MIT
#include "TLabel.h"

#include "Owned.h"
#include "Text.h"

#include <algorithm>
#include <string>

namespace {

// A label wider than this is cut by the window's edge long before: GDI keeps sizes within it.
constexpr LONG MaxWidth = 0x7FFF;

} // namespace

SIZE TLabel::Extent(HDC dc, std::wstring_view text) {
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    LONG width = 0;
    // In pieces, since GetTextExtentPoint32W counts in int.
    constexpr std::size_t Piece = 1 << 16;
    for (std::size_t start = 0; start < text.size() && width < MaxWidth; start += Piece) {
        const std::wstring_view piece = text.substr(start, Piece);
        SIZE size{};
        GetTextExtentPoint32W(dc, piece.data(), static_cast<int>(piece.size()), &size);
        width = std::min(MaxWidth, width + size.cx);
    }
    return {width, metrics.tmHeight};
}

void TLabel::Measured(SIZE extent) noexcept {
    Size = extent;
}

SIZE TLabel::Measure(std::wstring_view text) const {
    const TWindowDC dc(Handle);
    const TSelected font(dc.get(),
                         reinterpret_cast<HGDIOBJ>(SendMessageW(Handle, WM_GETFONT, 0, 0)));
    return Extent(dc.get(), text);
}

void TLabel::SetText(std::wstring_view text) {
    const std::wstring copy(text);
    SetWindowTextW(Handle, copy.c_str());
    Size = Measure(text);
    Resize();
}

void TLabel::AppendText(std::wstring_view tail) {
    if (tail.empty()) {
        return;
    }
    std::wstring text = trajectory::win32::WindowText(Handle);
    text += tail;
    SetWindowTextW(Handle, text.c_str());
    Size.cx = std::min(MaxWidth, Size.cx + Measure(tail).cx);
    Resize();
}

void TLabel::Resize() {
    const HWND parent = GetParent(Handle);
    RECT area{};
    GetWindowRect(Handle, &area);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&area), 2);
    SetWindowPos(Handle, nullptr, 0, 0, Size.cx, Size.cy,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
    // The label draws no background: what lay under its old and its new text is drawn again,
    // the window's background first, then every label over it.
    area.right = std::max(area.right, area.left + Size.cx);
    area.bottom = std::max(area.bottom, area.top + Size.cy);
    RedrawWindow(parent, &area, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}
