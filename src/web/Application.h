// SPDX-License-Identifier: MIT
// The application object of the page: the one place where errors of the program's handlers are
// caught and reported, in the error dialog, and the end of the program.
#pragma once

#include "ErrorGuard.h"

#include <string>
#include <string_view>
#include <utility>

class TApplication {
public:
    // title: the application's title, from the page file's name.
    explicit TApplication(std::string title);
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    // Runs a handler of the program where the browser calls it. An error escaping from the
    // handler is caught here, so that no exception unwinds into the browser, and shown in the
    // error dialog. While that dialog is open no handler of the form runs, by any path: the
    // dialog does not wait as a desktop one does, so the guard's own flag would not hold.
    template <class Handler> void Dispatch(Handler&& handler) noexcept {
        if (IsReporting()) {
            return;
        }
        Guard.Run(
            std::forward<Handler>(handler),
            [this](std::string_view message) { return HandleException(message); },
            [this] { Terminate(); });
    }

    bool IsReporting() const noexcept { return DialogOpen || Guard.IsReporting(); }

    // The answers of the error dialog.
    void Ignore() noexcept;    // OK: back to the form as the press left it
    void Terminate() noexcept; // Cancel, Escape, the close box: the program ends at once

    const std::string& Title() const noexcept { return Title_; }

private:
    // Opens the dialog for an error's message. It does not wait: its buttons answer later, through
    // Ignore() and Terminate().
    trajectory::TDialogAnswer HandleException(std::string_view message);

    trajectory::TErrorGuard Guard;
    std::string Title_;
    bool DialogOpen = false;
};

extern TApplication* Application;
