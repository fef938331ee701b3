// SPDX-License-Identifier: MIT
// The error guard that every program runs its handlers in.
#pragma once

#include "DiagnosticLog.h"
#include "Errors.h"

#include <exception>
#include <string_view>
#include <utility>

namespace trajectory {

// What the user answered the error dialog.
enum class TDialogAnswer {
    Ok,     // back to the event loop, every text as the press left it
    Cancel, // the program ends at once, with exit status 0
    Later,  // a dialog that does not wait (a web page's): it acts on its own answer
};

// Runs the program's handlers where the toolkit calls them. An error escaping from a handler is
// caught here, so that no exception unwinds through the toolkit, written to the diagnostic log
// with the trace taken where it was raised, and handed to the report with its message, zero
// bytes and all. The report shows the error dialog and returns the user's answer; on Cancel the
// guard calls end, which ends the program. While the report runs, IsReporting() is true, and
// the press is not run by any path into the program: the dialog is modal for an accessibility
// action or a queued click as much as for the mouse.
class TErrorGuard {
public:
    template <class Handler, class Report, class End>
    void Run(Handler&& handler, Report&& report, End&& end) noexcept {
        try {
            std::forward<Handler>(handler)();
        } catch (const Exception& error) {
            Handle(report, end, error.Message(), error.Trace());
        } catch (const std::exception& error) {
            Handle(report, end, error.what(), 0);
        } catch (...) {
            Handle(report, end, {}, 0);
        }
    }

    bool IsReporting() const noexcept { return Reporting; }

private:
    template <class Report, class End>
    void Handle(Report& report, End& end, std::string_view message, unsigned trace) noexcept {
        LogHandledException(message, trace); // before the dialog, which may end the program
        const bool outer = Reporting;
        Reporting = true;
        TDialogAnswer answer = TDialogAnswer::Ok;
        try {
            answer = report(message);
        } catch (...) {
            // Not even the dialog could be shown (out of memory): the report is lost, and the
            // program goes on as it would after OK.
        }
        Reporting = outer;
        if (answer == TDialogAnswer::Cancel) {
            end();
        }
    }

    bool Reporting = false;
};

} // namespace trajectory
