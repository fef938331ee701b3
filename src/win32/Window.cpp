// SPDX-License-Identifier: MIT
#include "Window.h"

namespace trajectory::win32 {

TEvent TWindow::EventOf(UINT /*message*/, WPARAM /*wParam*/) const noexcept {
    return TEvent::Window;
}

HWND TWindow::Create(DWORD exStyle, const wchar_t* className, const wchar_t* caption, DWORD style,
                     const RECT& frame, HWND parent, HINSTANCE instance) {
    return CreateWindowExW(exStyle, className, caption, style, frame.left, frame.top,
                           frame.right - frame.left, frame.bottom - frame.top, parent, nullptr,
                           instance, this);
}

INT_PTR TWindow::ShowModal(HINSTANCE instance, const wchar_t* resource, HWND owner) {
    return DialogBoxParamW(instance, resource, owner, &TWindow::DialogProcedure,
                           reinterpret_cast<LPARAM>(this));
}

TWindow* TWindow::Of(HWND window) noexcept {
    return reinterpret_cast<TWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

void TWindow::Attach(HWND window) noexcept {
    Window = window;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

void TWindow::Forget() noexcept {
    SetWindowLongPtrW(Window, GWLP_USERDATA, 0);
    Window = nullptr;
}

LRESULT CALLBACK TWindow::WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        if (void* const object = reinterpret_cast<const CREATESTRUCTW*>(lParam)->lpCreateParams) {
            static_cast<TWindow*>(object)->Attach(window);
        }
    }
    TWindow* const object = Of(window);
    LRESULT result = 0;
    if (object == nullptr || object->Guard == nullptr) {
        result = DefWindowProcW(window, message, wParam, lParam);
    } else {
        // The one guard of every message: a press is refused while a report is open; every
        // other message is a window event, which runs then too.
        object->Guard->Dispatch(object->EventOf(message, wParam),
                                [&] { result = object->WindowProc(message, wParam, lParam); });
    }
    if (message == WM_NCDESTROY && object != nullptr) {
        object->Forget();
    }
    return result;
}

INT_PTR CALLBACK TWindow::DialogProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        reinterpret_cast<TWindow*>(lParam)->Attach(dialog);
    }
    TWindow* const object = Of(dialog);
    if (object == nullptr) {
        return FALSE; // before WM_INITDIALOG: the dialog manager's defaults
    }
    // The one guard of every message of the report's own dialog: a failure here just closes it
    // as OK would.
    LRESULT result = FALSE;
    if (!TErrorGuard::RunInDialog([&] { result = object->WindowProc(message, wParam, lParam); })) {
        EndDialog(dialog, IDOK);
        result = TRUE;
    }
    if (message == WM_NCDESTROY) {
        object->Forget();
    }
    return result;
}

} // namespace trajectory::win32
