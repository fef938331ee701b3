// SPDX-License-Identifier: MIT
// The error guard that every program runs its handlers in, and the one policy of which events
// pass through it.
#pragma once

#include "DiagnosticLog.h"
#include "Errors.h"

#include <exception>
#include <utility>

namespace trajectory {

// What the user answered the error dialog.
enum class TDialogAnswer {
    Ok,     // back to the event loop, every text as the press left it
    Cancel, // the program ends at once, with exit status 0
    Later,  // a dialog that does not wait (a web page's): it answers through Answer()
};

// The events that the program handles, every one of which runs inside the guard, once: no event
// handler of the program is called by a toolkit except through Run or RunInDialog, and a
// handler called from there runs no guard of its own.
enum class TEvent {
    // A handler that the layout's connections bind (Button1Click): refused while a report is
    // open, by whatever path it comes (a click the dialog's own loop delivers, an
    // accessibility action, a queued or scripted click), so that the dialog is modal for all.
    Press,
    // Every other event that the program handles for its window: painting, sizing, density,
    // focus, keys and Tab. It runs while a report is open too, as the toolkit needs it to.
    Window,
};

// Runs the program's handlers where the toolkit calls them. An error escaping from a handler is
// caught here, so that no exception unwinds through the toolkit, written to the diagnostic log
// with the trace taken where it was raised, and handed to the report as its fault (FaultOf), the
// message with its zero bytes and all. The report shows the error dialog and returns the user's
// answer; on Cancel the guard calls end, which ends the program. A report is open from the error's
// catch until its dialog is answered: for a dialog that waits, until report returns; for one that
// answers Later, until Answer() gives that report's answer.
class TErrorGuard {
public:
    // Runs the handler of an event; returns false when the guard refused it.
    template <class Handler, class Report, class End>
    bool Run(TEvent event, Handler&& handler, Report&& report, End&& end) noexcept {
        if (event == TEvent::Press && IsReporting()) {
            return false;
        }
        try {
            std::forward<Handler>(handler)();
        } catch (...) {
            Handle(report, end, FaultOf(std::current_exception()));
        }
        return true;
    }

    // Runs a handler of the open report's own dialog. An error there cannot be shown in
    // another dialog: it is dropped, and false tells the dialog, which goes on as after OK
    // where it cannot go on otherwise.
    template <class Handler> static bool RunInDialog(Handler&& handler) noexcept {
        try {
            std::forward<Handler>(handler)();
            return true;
        } catch (...) {
            return false;
        }
    }

    bool IsReporting() const noexcept { return Showing > 0 || Waiting != 0; }

    // The number of the report being shown (each error's report has its own, counting from 1);
    // 0 when none is open.
    unsigned OpenReport() const noexcept { return IsReporting() ? Reports : 0; }

    // The answer of the dialog that showed report `number` and answered Later. An answer for
    // any other report (one already answered, or one that a later report replaced) is no
    // answer: it changes nothing.
    template <class End> void Answer(unsigned number, TDialogAnswer answer, End&& end) noexcept {
        if (number == 0 || number != Waiting || answer == TDialogAnswer::Later) {
            return;
        }
        Waiting = 0;
        if (answer == TDialogAnswer::Cancel) {
            std::forward<End>(end)();
        }
    }

private:
    template <class Report, class End>
    void Handle(Report& report, End& end, const TFaultPointer& fault) noexcept {
        // Before the dialog, which may end the program.
        LogHandledException(fault->Message, fault->Trace);
        if (++Reports == 0) {
            Reports = 1;
        }
        const unsigned number = Reports;
        ++Showing;
        TDialogAnswer answer = TDialogAnswer::Ok;
        try {
            answer = report(*fault);
        } catch (...) {
            // Not even the dialog could be shown (out of memory): the report is lost, and the
            // program goes on as it would after OK.
        }
        --Showing;
        if (answer == TDialogAnswer::Later) {
            Waiting = number;
        } else if (answer == TDialogAnswer::Cancel) {
            end();
        }
    }

    unsigned Reports = 0; // the number of the last report
    int Showing = 0;      // reports whose dialog is being shown, one inside another
    unsigned Waiting = 0; // the report whose dialog answers Later, 0 for none
};

// The guard as each window layer's application object holds it. Dispatch runs a handler of the
// program at the one place where the toolkit calls in, inside the guard, which decides whether it
// runs (a press does not while a report is open) and reports what escapes it through the layer's
// own dialog.
class TGuardedApplication {
public:
    // Returns false when the guard refused the handler.
    template <class Handler> bool Dispatch(TEvent event, Handler&& handler) noexcept {
        return Guard.Run(
            event, std::forward<Handler>(handler),
            [this](const TFault& fault) { return ShowReport(fault); }, [this] { End(); });
    }

    bool IsReporting() const noexcept { return Guard.IsReporting(); }

protected:
    TGuardedApplication() = default;
    TGuardedApplication(const TGuardedApplication&) = delete;
    TGuardedApplication& operator=(const TGuardedApplication&) = delete;
    ~TGuardedApplication() = default;

    // Shows the error dialog for a fault and returns the user's answer.
    virtual TDialogAnswer ShowReport(const TFault& fault) = 0;
    // Ends the program at once, with exit status 0: nothing else is asked or shown.
    virtual void End() noexcept = 0;

    TErrorGuard Guard;
};

} // namespace trajectory
