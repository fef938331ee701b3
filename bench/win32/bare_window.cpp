// SPDX-License-Identifier: MIT
// The baseline of the Windows start-up benchmark: the least a Win32 program does to show a
// window with the calculator's thirteen controls (same table, same message font, same
// manifest), with no error guard, no density handling and no calculation linked in.
#include <windows.h>

#include "Unit1Layout.h"

#include <iterator>

namespace {

LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Closing the form reaches DefWindowProcW, which destroys the window. The quit message posted
    // here then ends the loop in wWinMain; without it the process would go on running with no
    // window.
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE /*previous*/, PWSTR /*commandLine*/, int show) {
    namespace layout = trajectory::layout;
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = WindowProcedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    // The system owns this brush, so it is not deleted at the end as the font is.
    windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    windowClass.lpszClassName = L"TBareForm";
    RegisterClassExW(&windowClass);

    // The layout gives the client area, while CreateWindowExW wants the outer frame. The
    // adjustment moves left and top outwards too: with borders of 8, a client area from 100 to 300
    // becomes 92 to 308, 216 wide.
    RECT frame{layout::Form.Left, layout::Form.Top, layout::Form.Left + layout::Form.Width,
               layout::Form.Top + layout::Form.Height};
    AdjustWindowRectEx(&frame, WS_OVERLAPPEDWINDOW, FALSE, 0);
    const HWND form = CreateWindowExW(
        0, L"TBareForm", layout::Form.Caption, WS_OVERLAPPEDWINDOW, frame.left, frame.top,
        frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr, instance, nullptr);
    NONCLIENTMETRICSW metrics{};
    // Windows checks this size to tell which version of the structure it is given, so it is set
    // before the call.
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    const HFONT font = CreateFontIndirectW(&metrics.lfMessageFont);
    for (const layout::TControl& control : layout::Controls) {
        const wchar_t* windowClassName = control.Kind == layout::TControlKind::Label  ? L"STATIC"
                                         : control.Kind == layout::TControlKind::Edit ? L"EDIT"
                                                                                      : L"BUTTON";
        // Labels are no tab stops, so that IsDialogMessageW moves the focus only among the edits
        // and the button.
        const DWORD style =
            WS_CHILD | WS_VISIBLE | (control.Kind == layout::TControlKind::Label ? 0 : WS_TABSTOP);
        // For a child window the menu parameter carries the control's identifier.
        const HWND child = CreateWindowExW(
            control.Kind == layout::TControlKind::Edit ? WS_EX_CLIENTEDGE : 0, windowClassName,
            control.Text, style, control.Left, control.Top, control.Width, control.Height, form,
            reinterpret_cast<HMENU>(static_cast<INT_PTR>(control.Id)), instance, nullptr);
        // A new control draws in the system font until it is given another. No redraw is asked
        // for, as the form is not shown yet.
        SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    }
    ShowWindow(form, show);
    // Paints the form at once instead of leaving the paint until the queue is otherwise empty.
    UpdateWindow(form);

    MSG message;
    // GetMessageW returns 0 for the quit message and -1 on an error; comparing with 0 ends the
    // loop on both.
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        // A message taken as dialog keyboard input, such as Tab, has been handled already and must
        // not be dispatched again.
        if (IsDialogMessageW(form, &message) == FALSE) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    // Deleted only after the loop, when the controls that drew with it are gone.
    DeleteObject(font);
    return 0;
}
