// SPDX-License-Identifier: MIT
// The application object: every event of the program delivered inside the shell's error guard,
// and the error dialog that reports what the guard catches.
#pragma once

#include <QApplication>
#include <QString>

#include "ErrorGuard.h"
#include "Startup.h"

#include <string_view>
#include <utility>

class TApplication : public QApplication {
    Q_OBJECT

public:
    TApplication(int& argc, char** argv, trajectory::TProgramEntry entry);

    // The window that owns the error dialog.
    QWidget* MainForm = nullptr;
    // What the program entry handed down; its title is the error dialog's.
    const trajectory::TProgramEntry Entry;

    // Runs a handler of the program where Qt calls it, inside the error guard, which decides
    // whether it runs (a press does not while a report is open) and reports what escapes it.
    template <class Handler> void Dispatch(trajectory::TEvent event, Handler&& handler) noexcept {
        Guard.Run(
            event, std::forward<Handler>(handler),
            [this](std::string_view message) { return HandleException(message); },
            [this] { Terminate(); });
    }

    // Every event Qt delivers, the program's own widgets' among them, as a window event
    // inside the guard: no exception unwinds through Qt.
    bool notify(QObject* receiver, QEvent* event) override;

protected:
    // Shows the error dialog for an error's message and returns true when the user chose OK.
    virtual bool ShowErrorDialog(std::string_view message);
    // Ends the program at once with exit status 0.
    virtual void Terminate();

private:
    trajectory::TErrorGuard Guard;

    trajectory::TDialogAnswer HandleException(std::string_view message);
};

extern TApplication* Application;
