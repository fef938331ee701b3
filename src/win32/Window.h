// SPDX-License-Identifier: MIT
// The base of the program's own windows: the one place where Windows calls the program's code
// for a window or a dialog of ours. Its procedures find the object a window belongs to (stored in
// GWLP_USERDATA when the window is made) and run the object's WindowProc inside the error guard,
// once for every message, so that no exception unwinds through user32.
#pragma once

#include <windows.h>

#include "ErrorGuard.h"

namespace trajectory::win32 {

class TWindow {
public:
    TWindow(const TWindow&) = delete;
    TWindow& operator=(const TWindow&) = delete;

    // The object's window, from WM_NCCREATE (WM_INITDIALOG for a dialog) until WM_NCDESTROY.
    HWND Handle() const noexcept { return Window; }

protected:
    // A window whose messages run inside the application's guard (a window made by Create):
    // none of them reaches the object while there is no application.
    explicit TWindow(TGuardedApplication* application) noexcept : Guard(application) {}
    // The open report's own dialog (one shown by ShowModal), whose messages run in the report
    // dialog's guard: a failure there cannot be reported again, and ends the dialog as OK would.
    TWindow() noexcept = default;
    // The object's window is gone by then: a derived object destroys it in its own destructor,
    // while its handlers are still its own.
    ~TWindow() = default;

    // The procedure of a window class of ours.
    static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam,
                                            LPARAM lParam);
    // Makes the object's window, of a class whose procedure is WindowProcedure; null where it
    // could not be made (GetLastError says why).
    HWND Create(DWORD exStyle, const wchar_t* className, const wchar_t* caption, DWORD style,
                const RECT& frame, HWND parent, HINSTANCE instance);
    // Shows the object's modal dialog from the template `resource`, owned by `owner`, and returns
    // the value it ended with, or -1 where it could not be made.
    INT_PTR ShowModal(HINSTANCE instance, const wchar_t* resource, HWND owner);

    // The object's handler of every message: for a window its result, DefWindowProcW's where the
    // object does not handle it; for a dialog what a dialog procedure returns, FALSE where it
    // does not.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) = 0;
    // What the application's guard takes a message of a window for: a window event, unless the
    // object says it is a press.
    virtual TEvent EventOf(UINT message, WPARAM wParam) const noexcept;

private:
    static INT_PTR CALLBACK DialogProcedure(HWND dialog, UINT message, WPARAM wParam,
                                            LPARAM lParam);
    // The object that a window belongs to, or null: before its first message that carries the
    // object (WM_NCCREATE, WM_INITDIALOG) and after WM_NCDESTROY.
    static TWindow* Of(HWND window) noexcept;
    // The window's first message that carries the object: it belongs to the object from now on.
    void Attach(HWND window) noexcept;
    // WM_NCDESTROY has been handled: the window is gone, and no later message finds the object.
    void Forget() noexcept;

    TGuardedApplication* Guard = nullptr; // the application whose guard runs a window's messages
    HWND Window = nullptr;
};

} // namespace trajectory::win32
