// SPDX-License-Identifier: MIT
#include "ErrorDialog.h"

#include "Dpi.h"
#include "ErrorReport.h"
#include "Exported.h"
#include "Owned.h"
#include "Window.h"
#include "resource.h"

#include <commctrl.h>

#include <algorithm>
#include <optional>

namespace trajectory::win32 {

namespace {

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

// The report of a fault for a dialog whose text is drawn in `font` on the owner's screen.
// `wraps` is how many lines a line as wide as the room may take in the dialog.
TErrorReport Report(const TFault& fault, const std::wstring& title, HWND owner, HFONT font,
                    int wraps) {
    const RECT room = WorkArea(owner);
    const TWindowDC dc;
    const TSelected selected(dc.get(), font);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc.get(), &metrics);
    const int lineSpacing = static_cast<int>(metrics.tmHeight + metrics.tmExternalLeading);
    return MakeErrorReport(
        fault, std::u16string(title.begin(), title.end()),
        DialogRoom(room.right - room.left, room.bottom - room.top, lineSpacing * wraps),
        [&dc](std::u16string_view line) {
            const std::wstring wide(line.begin(), line.end());
            SIZE size{};
            GetTextExtentPoint32W(dc.get(), wide.data(), static_cast<int>(wide.size()), &size);
            return static_cast<int>(size.cx);
        });
}

// The text that the dialog draws of a report: the user's text between marks that every
// Windows font draws as nothing, where it could reorder the message's words.
std::wstring Drawn(const TErrorReport& report) {
    const std::u16string text = report.Text(TDirectionMarks::Embeddings);
    return std::wstring(text.begin(), text.end());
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

using TaskDialogIndirectFunction = HRESULT(WINAPI*)(const TASKDIALOGCONFIG*, int*, int*, BOOL*);

// The task dialog's function where comctl32 has one and visual styles are on, else null.
TaskDialogIndirectFunction TaskDialog() {
    const auto taskDialogIndirect = Exported<TaskDialogIndirectFunction>(
        GetModuleHandleW(L"comctl32.dll"), "TaskDialogIndirect");
    return taskDialogIndirect != nullptr && VisualStylesOn() ? taskDialogIndirect : nullptr;
}

// Shows the report in a task dialog; false when it could not be shown.
bool ShowTaskDialog(TaskDialogIndirectFunction taskDialogIndirect, HINSTANCE instance, HWND owner,
                    const TErrorReport& report, int& button) {
    // Custom buttons, so that their texts do not follow the system's language.
    const TASKDIALOG_BUTTON buttons[] = {{IDOK, L"&OK"}, {IDCANCEL, L"Cancel"}};
    TASKDIALOGCONFIG config{};
    config.cbSize = sizeof config;
    config.hwndParent = owner;
    config.hInstance = instance;
    config.dwFlags = TDF_ALLOW_DIALOG_CANCELLATION | TDF_SIZE_TO_CONTENT;
    const std::wstring title(report.Title.begin(), report.Title.end());
    const std::wstring text = Drawn(report);
    config.pszWindowTitle = title.c_str();
    config.pszMainIcon = TD_ERROR_ICON;
    config.pszContent = text.c_str();
    config.cButtons = static_cast<UINT>(std::size(buttons));
    config.pButtons = buttons;
    config.nDefaultButton = IDOK;
    return SUCCEEDED(taskDialogIndirect(&config, &button, nullptr, nullptr));
}

// The program's own dialog, from the template IDD_ERROR.
class TFallbackDialog final : public TWindow {
public:
    // `made` is the report made already for a task dialog that could not be shown, else null:
    // the dialog then makes it in its own font.
    TFallbackDialog(const TFault& fault, const std::wstring& title, const TErrorReport* made)
        : Fault(fault), Title(title), Made(made) {}

    // Shows the dialog; returns the button that ended it, or -1 where it could not be made.
    INT_PTR Show(HINSTANCE instance, HWND owner) {
        return ShowModal(instance, MAKEINTRESOURCEW(IDD_ERROR), owner);
    }

private:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM /*lParam*/) override {
        switch (message) {
        case WM_INITDIALOG:
            Layout(Handle());
            return TRUE;
        case WM_COMMAND:
            return OnCommand(LOWORD(wParam));
        }
        return FALSE;
    }

    LRESULT OnCommand(int id) {
        if (id == IDOK || id == IDCANCEL) {
            EndDialog(Handle(), id);
            return TRUE;
        }
        return FALSE;
    }

    // Title, icon and text; then the text's static, the buttons and the dialog sized around it.
    void Layout(HWND dialog) const {
        const HWND icon = GetDlgItem(dialog, IDC_ERROR_ICON);
        const HWND label = GetDlgItem(dialog, IDC_ERROR_TEXT);
        const HWND ok = GetDlgItem(dialog, IDOK);
        const HWND cancel = GetDlgItem(dialog, IDCANCEL);
        SendMessageW(icon, STM_SETICON, reinterpret_cast<WPARAM>(LoadIconW(nullptr, IDI_ERROR)), 0);

        const auto font = reinterpret_cast<HFONT>(SendMessageW(dialog, WM_GETFONT, 0, 0));
        std::optional<TErrorReport> own;
        const TErrorReport& report =
            Made != nullptr ? *Made : own.emplace(Report(Fault, Title, GetParent(dialog), font, 1));
        SetWindowTextW(dialog, std::wstring(report.Title.begin(), report.Title.end()).c_str());
        const std::wstring shown = Drawn(report);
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

    const TFault& Fault;
    const std::wstring& Title;
    const TErrorReport* Made;
};

} // namespace

bool ShowErrorDialog(HINSTANCE instance, HWND owner, const std::wstring& title,
                     const TFault& fault) {
    std::optional<TErrorReport> report;
    if (const TaskDialogIndirectFunction taskDialog = TaskDialog()) {
        const TFontHandle font = MessageFontFor(owner);
        // The task dialog chooses its own width and may wrap a long line in two.
        report.emplace(
            Report(fault, title, owner,
                   font ? font.get() : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)), 2));
        int button = 0;
        if (ShowTaskDialog(taskDialog, instance, owner, *report, button)) {
            return button == IDOK;
        }
    }
    TFallbackDialog dialog(fault, title, report ? &*report : nullptr);
    const INT_PTR answer = dialog.Show(instance, owner);
    return answer != IDCANCEL; // a dialog that could not be made reports as OK would
}

} // namespace trajectory::win32
