// SPDX-License-Identifier: MIT
// The application object of the page: every handler of the program run inside the shell's
// error guard where the browser calls it, so that no exception unwinds into the browser; the
// error dialog that reports what the guard catches, and the end of the program.
#pragma once

#include "ErrorGuard.h"
#include "Startup.h"

class TApplication : public trajectory::TGuardedApplication {
public:
    explicit TApplication(trajectory::TProgramEntry entry);

    // What the program entry handed down; its title is the error dialog's.
    const trajectory::TProgramEntry Entry;

    // The error dialog's answer for the report it showed: OK goes back to the form as the
    // press left it; Cancel ends the program. The guard takes it only for the report still
    // open, so that a late event of a dialog already answered ends nothing.
    void Answer(unsigned report, trajectory::TDialogAnswer answer) noexcept;

    // The program ends at once.
    static void Terminate() noexcept;

private:
    // Opens the dialog for a fault; it does not wait, and answers through Answer().
    trajectory::TDialogAnswer ShowReport(const trajectory::TFault& fault) override;
    void End() noexcept override;
};

extern TApplication* Application;
