// SPDX-License-Identifier: MIT
// The application object: the one place where errors of the program's handlers are caught and
// reported, in the error dialog.
#pragma once

#include <QApplication>
#include <QString>

#include "ErrorGuard.h"

#include <exception>
#include <string_view>
#include <utility>

class TApplication : public QApplication {
    Q_OBJECT

public:
    TApplication(int& argc, char** argv);

    // The window that owns the error dialog.
    QWidget* MainForm = nullptr;
    // The application's title, the error dialog's title.
    QString Title;

    // Runs a handler of the program where Qt calls it. An error escaping from the handler is
    // caught here, so that no exception unwinds through Qt, and shown in the error dialog.
    // While the error dialog is open nothing runs: the dialog is modal for every path into the
    // program, an accessibility action or a queued click as much as the mouse.
    template <class Handler> void Dispatch(Handler&& handler) noexcept {
        if (!Guard.IsReporting()) {
            Guard.Run(
                std::forward<Handler>(handler),
                [this](std::string_view message) { return HandleException(message); },
                [this] { Terminate(); });
        }
    }

protected:
    // Shows the error dialog and returns true when the user chose OK.
    virtual bool ShowErrorDialog(const QString& text);
    // Ends the program at once with exit status 0.
    virtual void Terminate();

private:
    trajectory::TErrorGuard Guard;

    // Shows the dialog for an error's message and returns the user's answer.
    trajectory::TDialogAnswer HandleException(std::string_view message);
};

extern TApplication* Application;
