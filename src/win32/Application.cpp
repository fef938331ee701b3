// SPDX-License-Identifier: MIT
#include "Application.h"

#include "ErrorDialog.h"
#include "Text.h"

TApplication* Application = nullptr;

TApplication::TApplication(HINSTANCE instance, const trajectory::TProgramEntry& entry)
    : Instance_(instance), Title(trajectory::win32::WideFromUtf8(entry.Title)) {
    Application = this;
}

int TApplication::Run() {
    MSG message;
    for (;;) {
        // BOOL has three outcomes here: 0 for WM_QUIT, whose wParam is the exit status, -1 for a
        // failure, in which message holds nothing to dispatch, and anything else for a message.
        const BOOL got = GetMessageW(&message, nullptr, 0, 0);
        if (got == 0) {
            return static_cast<int>(message.wParam);
        }
        if (got == -1) {
            return 1;
        }
        // Has to come before IsDialogMessageW, which would consume Enter and turn it into IDOK.
        if (PressFocusedButton(message)) {
            continue;
        }
        // Tab and Shift+Tab between the controls, with the whole text selected in an edit box
        // entered so. Enter and Escape become WM_COMMAND IDOK and IDCANCEL, which the window
        // ignores: no control has those IDs.
        if (MainForm != nullptr && IsDialogMessageW(MainForm, &message) != FALSE) {
            // By now the dialog manager has moved the focus, so the button examined is the one
            // just entered.
            if (message.message == WM_KEYDOWN && message.wParam == VK_TAB) {
                KeepNoDefaultButton();
            }
            continue;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

bool TApplication::PressFocusedButton(const MSG& message) const {
    if (message.message != WM_KEYDOWN || message.wParam != VK_RETURN || MainForm == nullptr ||
        IsChild(MainForm, message.hwnd) == FALSE) {
        return false;
    }
    const LRESULT code = SendMessageW(message.hwnd, WM_GETDLGCODE, 0, 0);
    // Only a button that is not the default one reports this flag, so Enter works on a button
    // reached by Tab because KeepNoDefaultButton has restored its ordinary style.
    if ((code & DLGC_UNDEFPUSHBUTTON) == 0) {
        return false;
    }
    SendMessageW(message.hwnd, BM_CLICK, 0, 0);
    return true;
}

void TApplication::KeepNoDefaultButton() const {
    const HWND focus = GetFocus();
    if (focus != nullptr && (SendMessageW(focus, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON) != 0) {
        SendMessageW(focus, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    }
}

trajectory::TDialogAnswer TApplication::ShowReport(const trajectory::TFault& fault) {
    return trajectory::win32::ShowErrorDialog(Instance_, MainForm, Title, fault)
               ? trajectory::TDialogAnswer::Ok
               : trajectory::TDialogAnswer::Cancel;
}

void TApplication::End() noexcept {
    ExitProcess(0);
}
