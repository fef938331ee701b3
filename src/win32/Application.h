// SPDX-License-Identifier: MIT
// The application object: the message loop, and the error dialog that reports what the shell's
// error guard catches where Windows calls the program's window procedure (a press does not run
// while a report is open, though the dialog's own message loop still delivers a click posted to
// Button1, or an accessibility action), so that no exception unwinds through user32.
#pragma once

#include <windows.h>

#include "ErrorGuard.h"
#include "Startup.h"

#include <string>

class TApplication : public trajectory::TGuardedApplication {
public:
    TApplication(HINSTANCE instance, const trajectory::TProgramEntry& entry);

    HINSTANCE Instance() const noexcept { return Instance_; }

    // The window that owns the error dialog and whose controls the keyboard moves between.
    HWND MainForm = nullptr;

    // Runs the message loop until the main window is gone; returns the exit status.
    int Run();

private:
    // Shows the dialog for a fault and returns the user's answer.
    trajectory::TDialogAnswer ShowReport(const trajectory::TFault& fault) override;
    // Cancel: at once, nothing else asked or shown.
    void End() noexcept override;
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
