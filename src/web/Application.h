// SPDX-License-Identifier: MIT
// The application object of the page: every handler of the program run inside the shell's
// error guard, the error dialog that reports what the guard catches, and the end of the
// program.
#pragma once

#include "ErrorGuard.h"
#include "Startup.h"

#include <string_view>
#include <utility>

class TApplication {
public:
    explicit TApplication(trajectory::TProgramEntry entry);
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    // What the program entry handed down; its title is the error dialog's.
    const trajectory::TProgramEntry Entry;

    // Runs a handler of the program where the browser calls it, inside the error guard, which
    // decides whether it runs (a press does not while a report is open) and reports what
    // escapes it, so that no exception unwinds into the browser.
    template <class Handler> void Dispatch(trajectory::TEvent event, Handler&& handler) noexcept {
        Guard.Run(
            event, std::forward<Handler>(handler),
            [this](std::string_view message) { return HandleException(message); },
            [] { Terminate(); });
    }

    // The error dialog's answer for the report it showed: OK goes back to the form as the
    // press left it; Cancel ends the program. The guard takes it only for the report still
    // open, so that a late event of a dialog already answered ends nothing.
    void Answer(unsigned report, trajectory::TDialogAnswer answer) noexcept;

    // The program ends at once.
    static void Terminate() noexcept;

private:
    // Opens the dialog for an error's message; it does not wait, and answers through Answer().
    trajectory::TDialogAnswer HandleException(std::string_view message);

    trajectory::TErrorGuard Guard;
};

extern TApplication* Application;
