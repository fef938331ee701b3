// SPDX-License-Identifier: MIT
// The application object: the message loop, and the one place where errors of the program's
// handlers are caught and reported, in the error dialog.
#pragma once

#include <windows.h>

#include "ErrorGuard.h"
#include "Startup.h"

#include <exception>
#include <string>
#include <string_view>
#include <utility>

class TApplication {
public:
    TApplication(HINSTANCE instance, const trajectory::TProgramEntry& entry);
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    HINSTANCE Instance() const noexcept { return Instance_; }

    // The window that owns the error dialog and whose controls the keyboard moves between.
    HWND MainForm = nullptr;

    // Runs a handler of the program where Windows calls it, inside the error guard, which
    // decides whether it runs (a press does not while a report is open, though the dialog's own
    // message loop still delivers a click posted to Button1, or an accessibility action) and
    // reports what escapes it, so that no exception unwinds through user32.
    template <class Handler> void Dispatch(trajectory::TEvent event, Handler&& handler) noexcept {
        Guard.Run(
            event, std::forward<Handler>(handler),
            [this](std::string_view message) { return HandleException(message); },
            [] { ExitProcess(0); }); // Cancel: at once, nothing else asked or shown
    }

    // Runs the message loop until the main window is gone; returns the exit status.
    int Run();

private:
    trajectory::TErrorGuard Guard;
    // Shows the dialog for an error's message and returns the user's answer.
    trajectory::TDialogAnswer HandleException(std::string_view message);
    // Enter on a focused push button presses it, as in a dialog; nowhere else does Enter press
    // anything. Returns true when the message was such a key.
    bool PressFocusedButton(const MSG& message) const;
    // The dialog manager makes a push button that Tab moves to the default one; the main window
    // has no default button, so it is made an ordinary one again.
    void KeepNoDefaultButton() const;

    HINSTANCE Instance_;
    std::wstring Title; // of every dialog: the entry's title
};

extern TApplication* Application;
