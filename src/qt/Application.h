// SPDX-License-Identifier: MIT
// The application object: every event of the program delivered inside the shell's error guard,
// once, and the error dialog that reports what the guard catches.
#pragma once

#include <QApplication>
#include <QString>

#include "ErrorGuard.h"
#include "Startup.h"

#include <functional>
#include <vector>

class TApplication : public QApplication, public trajectory::TGuardedApplication {
    Q_OBJECT

public:
    TApplication(int& argc, char** argv, trajectory::TProgramEntry entry);

    // The window that owns the error dialog.
    QWidget* MainForm = nullptr;
    // What the program entry handed down; its title is the error dialog's.
    const trajectory::TProgramEntry Entry;

    // Every event Qt delivers, the program's own widgets' among them, inside the guard as a
    // window event; then each press that its delivery asked for, inside the guard as a press.
    // No exception unwinds into Qt's event loop.
    bool notify(QObject* receiver, QEvent* event) override;

    // A handler that the layout's connections bind, as a signal of Qt's calls it: it runs when
    // the event being delivered returns to notify, so that an error of the press leaves through
    // no frame of Qt's (the signal's emission, the button's click). Called outside any event (by
    // the program itself), it runs at once, in the guard.
    void Press(std::function<void()> handler);

protected:
    // Shows the error dialog for a fault and returns true when the user chose OK.
    virtual bool ShowErrorDialog(const trajectory::TFault& fault);
    // Ends the program at once with exit status 0.
    virtual void Terminate();

private:
    trajectory::TDialogAnswer ShowReport(const trajectory::TFault& fault) override;
    void End() noexcept override;

    int Delivering = 0;                         // events being delivered, one inside another
    std::vector<std::function<void()>> Presses; // asked for by the events being delivered
};

extern TApplication* Application;
