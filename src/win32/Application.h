// SPDX-License-Identifier: MIT
// The application object: the message loop, and the one place where errors of the program's
// handlers are caught and reported, in the error dialog.
#pragma once

#include <windows.h>

#include "errors.h"

#include <exception>
#include <string>
#include <string_view>
#include <utility>

class TApplication {
public:
    explicit TApplication(HINSTANCE instance);
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    HINSTANCE Instance() const noexcept { return Instance_; }

    // The window that owns the error dialog and whose controls the keyboard moves between.
    HWND MainForm = nullptr;

    // Runs a handler of the program where Windows calls it. An error escaping from the handler is
    // caught here, so that no exception unwinds through user32, and shown in the error dialog.
    template <class Handler> void Dispatch(Handler&& handler) noexcept {
        try {
            std::forward<Handler>(handler)();
        } catch (const trajectory::Exception& error) {
            HandleException(error.Message());
        } catch (const std::exception& error) {
            HandleException(error.what());
        } catch (...) {
            HandleException({});
        }
    }

    // Runs the message loop until the main window is gone; returns the exit status.
    int Run();

private:
    void HandleException(std::string_view message) noexcept;
    // Enter on a focused push button presses it, as in a dialog; nowhere else does Enter press
    // anything. Returns true when the message was such a key.
    bool PressFocusedButton(const MSG& message) const;
    // The dialog manager makes a push button that Tab moves to the default one; the main window
    // has no default button, so it is made an ordinary one again.
    void KeepNoDefaultButton() const;

    HINSTANCE Instance_;
    std::wstring Title; // of every dialog: the program file's name
};

extern TApplication* Application;
