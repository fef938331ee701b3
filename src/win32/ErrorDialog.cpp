// SPDX-License-Identifier: MIT
#include "ErrorDialog.h"

#include "Dpi.h"
#include "ErrorText.h"
#include "Exported.h"
#include "Owned.h"
#include "resource.h"

#include <commctrl.h>

#include <algorithm>

namespace trajectory::win32 {

namespace {

// What the dialog shows of a text, measured in dc's font: the shell's rule, with marks that
// every Windows font draws as nothing.
std::wstring Displayed(std::wstring_view text, HDC dc, int maxWidth, int maxLines) {
    const std::u16string shown = DialogTextShown(
        std::u16string(text.begin(), text.end()), maxWidth, maxLines,
        [dc](std::u16string_view line) {
            const std::wstring wide(line.begin(), line.end());
            SIZE size{};
            GetTextExtentPoint32W(dc, wide.data(), static_cast<int>(wide.size()), &size);
            return static_cast<int>(size.cx);
        },
        TDirectionMarks::Embeddings);
    return std::wstring(shown.begin(), shown.end());
}

// The rectangle of the work area of the monitor the window is on.
RECT WorkArea(HWND window) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    const HMONITOR handle = MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY);
    if (handle == nullptr || GetMonitorInfoW(handle, &monitor) == FALSE) {
        return RECT{0, 0, 800, 600};
    }
    return monitor.rcWork;
}

// The text shortened to fit the owner's screen, measured in the given font. `wraps` is how many
// lines a line as wide as two thirds of the screen may take in the dialog.
std::wstring FittedText(std::wstring_view text, HWND owner, HFONT font, int wraps) {
    const RECT room = WorkArea(owner);
    const TWindowDC dc;
    const TSelected selected(dc.get(), font);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc.get(), &metrics);
    const int lineSpacing =
        std::max(1, static_cast<int>(metrics.tmHeight + metrics.tmExternalLeading));
    // At least eight lines, so that the last four (the empty line and the two about OK and
    // Cancel among them) always stay.
    return Displayed(
        text, dc.get(), (room.right - room.left) * 2 / 3,
        std::max(8, static_cast<int>(room.bottom - room.top) / 2 / lineSpacing / wraps));
}

TFontHandle MessageFontFor(HWND owner) {
    const LOGFONTW font = MessageFont(DpiOf(owner));
    return TFontHandle(CreateFontIndirectW(&font));
}

// Whether visual styles are on for this program: a classic desktop (or one without uxtheme)
// draws the program's own dialog, in the look of every other window.
bool VisualStylesOn() {
    const auto isAppThemed =
        Exported<BOOL(WINAPI*)()>(SystemLibrary(L"uxtheme.dll"), "IsAppThemed");
    return isAppThemed != nullptr && isAppThemed() != FALSE;
}

bool ShowTaskDialog(HINSTANCE instance, HWND owner, const std::wstring& title,
                    const std::wstring& text, bool& shown) {
    using TaskDialogIndirectFunction = HRESULT(WINAPI*)(const TASKDIALOGCONFIG*, int*, int*, BOOL*);
    const auto taskDialogIndirect = Exported<TaskDialogIndirectFunction>(
        GetModuleHandleW(L"comctl32.dll"), "TaskDialogIndirect");
    shown = false;
    if (taskDialogIndirect == nullptr || !VisualStylesOn()) {
        return false;
    }
    // Custom buttons, so that their texts do not follow the system's language.
    const TASKDIALOG_BUTTON buttons[] = {{IDOK, L"&OK"}, {IDCANCEL, L"Cancel"}};
    TASKDIALOGCONFIG config{};
    config.cbSize = sizeof config;
    config.hwndParent = owner;
    config.hInstance = instance;
    config.dwFlags = TDF_ALLOW_DIALOG_CANCELLATION | TDF_SIZE_TO_CONTENT;
    config.pszWindowTitle = title.c_str();
    config.pszMainIcon = TD_ERROR_ICON;
    config.pszContent = text.c_str();
    config.cButtons = static_cast<UINT>(std::size(buttons));
    config.pButtons = buttons;
    config.nDefaultButton = IDOK;
    int button = 0;
    if (FAILED(taskDialogIndirect(&config, &button, nullptr, nullptr))) {
        return false;
    }
    shown = true;
    return button == IDOK;
}

// The program's own dialog, from the template IDD_ERROR.
struct TFallbackDialog {
    const std::wstring& Title;
    const std::wstring& Text;

    static INT_PTR CALLBACK Procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
        // No exception leaves a dialog procedure; this one runs inside the error report, so a
        // failure here just closes the dialog as OK would.
        try {
            switch (message) {
            case WM_INITDIALOG:
                reinterpret_cast<TFallbackDialog*>(lParam)->Layout(dialog);
                return TRUE;
            case WM_COMMAND:
                if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
                    EndDialog(dialog, LOWORD(wParam));
                    return TRUE;
                }
                return FALSE;
            }
        } catch (...) {
            EndDialog(dialog, IDOK);
            return TRUE;
        }
        return FALSE;
    }

    // Title, icon and text; then the text's static, the buttons and the dialog sized around it.
    void Layout(HWND dialog) const {
        SetWindowTextW(dialog, Title.c_str());
        const HWND icon = GetDlgItem(dialog, IDC_ERROR_ICON);
        const HWND label = GetDlgItem(dialog, IDC_ERROR_TEXT);
        const HWND ok = GetDlgItem(dialog, IDOK);
        const HWND cancel = GetDlgItem(dialog, IDCANCEL);
        SendMessageW(icon, STM_SETICON, reinterpret_cast<WPARAM>(LoadIconW(nullptr, IDI_ERROR)), 0);

        const auto font = reinterpret_cast<HFONT>(SendMessageW(dialog, WM_GETFONT, 0, 0));
        const std::wstring shown = FittedText(Text, GetParent(dialog), font, 1);
        SetWindowTextW(label, shown.c_str());
        RECT textRect{0, 0, 0, 0};
        {
            const TWindowDC dc(label);
            const TSelected selected(dc.get(), font);
            DrawTextW(dc.get(), shown.c_str(), static_cast<int>(shown.size()), &textRect,
                      DT_CALCRECT | DT_NOPREFIX | DT_EXPANDTABS);
        }
        RECT units{7, 7, 50, 14}; // margin, gap, button width and height in dialog units
        MapDialogRect(dialog, &units);
        const int margin = units.left, gap = units.top / 2;
        const int buttonWidth = units.right, buttonHeight = units.bottom;
        const UINT dpi = DpiOf(dialog);
        const int iconSize = SystemMetric(SM_CXICON, dpi);

        const int textLeft = margin + iconSize + margin;
        const int textWidth = textRect.right + 1; // a pixel more, so no line wraps
        const int textHeight = std::max(static_cast<int>(textRect.bottom), iconSize);
        const int clientWidth =
            std::max(textLeft + textWidth + margin, margin + 2 * buttonWidth + gap + margin);
        const int buttonTop = margin + textHeight + margin;
        const int clientHeight = buttonTop + buttonHeight + margin;
        constexpr UINT Flags = SWP_NOZORDER | SWP_NOACTIVATE;
        SetWindowPos(icon, nullptr, margin, margin, iconSize, iconSize, Flags);
        SetWindowPos(label, nullptr, textLeft, margin, textWidth, textHeight, Flags);
        SetWindowPos(cancel, nullptr, clientWidth - margin - buttonWidth, buttonTop, buttonWidth,
                     buttonHeight, Flags);
        SetWindowPos(ok, nullptr, clientWidth - margin - 2 * buttonWidth - gap, buttonTop,
                     buttonWidth, buttonHeight, Flags);

        // The frame around that client area, centred over the owner and kept on its screen.
        RECT frame{0, 0, clientWidth, clientHeight};
        AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongW(dialog, GWL_STYLE)), FALSE,
                           static_cast<DWORD>(GetWindowLongW(dialog, GWL_EXSTYLE)));
        const int width = frame.right - frame.left, height = frame.bottom - frame.top;
        RECT owner{};
        const RECT room = WorkArea(GetParent(dialog));
        if (GetParent(dialog) == nullptr || GetWindowRect(GetParent(dialog), &owner) == FALSE) {
            owner = room;
        }
        // Within the screen where it fits, else from its top left corner.
        const auto place = [](LONG centre, int size, LONG low, LONG high) {
            const int start = static_cast<int>(centre) - size / 2;
            return std::max(static_cast<int>(low), std::min(start, static_cast<int>(high) - size));
        };
        const int left = place((owner.left + owner.right) / 2, width, room.left, room.right);
        const int top = place((owner.top + owner.bottom) / 2, height, room.top, room.bottom);
        SetWindowPos(dialog, nullptr, left, top, width, height, Flags);
        SetFocus(ok);
    }
};

} // namespace

bool ShowErrorDialog(HINSTANCE instance, HWND owner, const std::wstring& title,
                     std::wstring_view text) {
    const TFontHandle font = MessageFontFor(owner);
    // The task dialog chooses its own width and may wrap a long line in two.
    const std::wstring shown = FittedText(
        text, owner, font ? font.get() : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)), 2);
    bool taskDialogShown = false;
    const bool ok = ShowTaskDialog(instance, owner, title, shown, taskDialogShown);
    if (taskDialogShown) {
        return ok;
    }
    const std::wstring whole(text);
    TFallbackDialog dialog{title, whole};
    const INT_PTR answer =
        DialogBoxParamW(instance, MAKEINTRESOURCEW(IDD_ERROR), owner, &TFallbackDialog::Procedure,
                        reinterpret_cast<LPARAM>(&dialog));
    return answer != IDCANCEL; // a dialog that could not be made reports as OK would
}

} // namespace trajectory::win32
