// SPDX-License-Identifier: MIT
#include "TLabel.h"

#include "Owned.h"
#include "Text.h"

#include <commctrl.h>

#include <algorithm>
#include <cwchar>
#include <string>

namespace {

// A label wider than this is cut by the window's edge long before: GDI keeps sizes within it.
constexpr LONG MaxWidth = 0x7FFF;
constexpr UINT_PTR SubclassId = 1;
// How the standard static draws the text of SS_LEFTNOWORDWRAP | SS_NOPREFIX.
constexpr UINT DrawFlags = DT_LEFT | DT_EXPANDTABS | DT_NOPREFIX;

} // namespace

void TLabel::Attach(HWND control) {
    Handle = control;
    Shown = trajectory::win32::WindowText(control);
    SetWindowSubclass(control, &TLabel::Procedure, SubclassId, reinterpret_cast<DWORD_PTR>(this));
}

LRESULT CALLBACK TLabel::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                   UINT_PTR /*id*/, DWORD_PTR data) {
    auto* label = reinterpret_cast<TLabel*>(data);
    switch (message) {
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(label->Shown.size());
    case WM_GETTEXT:
        return label->OnGetText(wParam, reinterpret_cast<wchar_t*>(lParam));
    case WM_SETTEXT:
        return label->OnSetText(reinterpret_cast<const wchar_t*>(lParam));
    case WM_PAINT:
        label->OnPaint();
        return 0;
    case WM_NCDESTROY:
        RemoveWindowSubclass(window, &TLabel::Procedure, SubclassId);
        label->Handle = nullptr;
        break;
    }
    return DefSubclassProc(window, message, wParam, lParam);
}

LRESULT TLabel::OnGetText(std::size_t room, wchar_t* text) const noexcept {
    if (room == 0 || text == nullptr) {
        return 0;
    }
    const std::size_t copied = std::min(room - 1, Shown.size());
    std::wmemcpy(text, Shown.data(), copied);
    text[copied] = L'\0';
    return static_cast<LRESULT>(copied);
}

LRESULT TLabel::OnSetText(const wchar_t* text) noexcept {
    try {
        Shown = text != nullptr ? text : L"";
    } catch (...) {
        return FALSE; // no room for it: the text stays as it was
    }
    InvalidateRect(Handle, nullptr, TRUE);
    return TRUE;
}

void TLabel::OnPaint() noexcept {
    PAINTSTRUCT paint;
    const HDC dc = BeginPaint(Handle, &paint);
    if (dc == nullptr) {
        return;
    }
    // Colours and brush from the parent, as for any static; the form's is hollow.
    const HWND parent = GetParent(Handle);
    const auto brush = reinterpret_cast<HBRUSH>(SendMessageW(
        parent, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(Handle)));
    RECT client{};
    GetClientRect(Handle, &client);
    if (brush != nullptr) {
        FillRect(dc, &client, brush);
    }
    const TSelected font(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(Handle, WM_GETFONT, 0, 0)));
    // Only the characters that can show: the label is cut at its parent's right edge. No
    // character is narrower than a pixel, bar marks that take no room at all, so a few times
    // as many characters as pixels always reach the edge.
    RECT room{};
    GetClientRect(parent, &room);
    POINT origin{0, 0};
    MapWindowPoints(Handle, parent, &origin, 1);
    const LONG visible =
        std::min(client.right, std::min(paint.rcPaint.right, room.right - origin.x));
    std::size_t count = 0;
    if (visible > 0) {
        const std::size_t probe =
            std::min(Shown.size(), static_cast<std::size_t>(visible) * 4 + 64);
        INT fit = 0;
        SIZE extent{};
        GetTextExtentExPointW(dc, Shown.data(), static_cast<int>(probe), visible, &fit, nullptr,
                              &extent);
        count = std::min(probe, static_cast<std::size_t>(fit) + 1); // the one cut by the edge
        if (count < Shown.size() && count > 0 && IS_HIGH_SURROGATE(Shown[count - 1])) {
            ++count; // never half a character
        }
    }
    DrawTextW(dc, Shown.data(), static_cast<int>(count), &client, DrawFlags);
    EndPaint(Handle, &paint);
}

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
    Shown = text;
    Size = Measure(text);
    Resize();
    NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, Handle, OBJID_WINDOW, CHILDID_SELF);
}

void TLabel::AppendText(std::wstring_view tail) {
    if (tail.empty()) {
        return;
    }
    Shown += tail;
    Size.cx = std::min(MaxWidth, Size.cx + Measure(tail).cx);
    Resize();
    NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, Handle, OBJID_WINDOW, CHILDID_SELF);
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
