// SPDX-License-Identifier: MIT
// The error guard that both programs run their handlers in.
#pragma once

#include "DiagnosticLog.h"
#include "errors.h"

#include <exception>
#include <string_view>
#include <utility>

namespace trajectory {

// Runs the program's handlers where the toolkit calls them. An error escaping from a handler is
// caught here, so that no exception unwinds through the toolkit, written to the diagnostic log
// with the trace taken where it was raised, and handed to the report with its message, zero
// bytes and all. The report shows the
// error dialog; while it runs, IsReporting() is true, and the press is not run by any path into
// the program: the dialog is modal for an accessibility action or a queued click as much as
// for the mouse.
class TErrorGuard {
public:
    template <class Handler, class Report> void Run(Handler&& handler, Report&& report) noexcept {
        try {
            std::forward<Handler>(handler)();
        } catch (const Exception& error) {
            Handle(report, error.Message(), error.Trace());
        } catch (const std::exception& error) {
            Handle(report, error.what(), 0);
        } catch (...) {
            Handle(report, {}, 0);
        }
    }

    bool IsReporting() const noexcept { return Reporting; }

private:
    template <class Report>
    void Handle(Report& report, std::string_view message, unsigned trace) noexcept {
        LogHandledException(message, trace); // before the dialog, which may end the program
        const bool outer = Reporting;
        Reporting = true;
        report(message); // noexcept: it shows the dialog, or ends the program
        Reporting = outer;
    }

    bool Reporting = false;
};

} // namespace trajectory
