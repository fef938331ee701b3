// SPDX-License-Identifier: MIT
// The error guard that every window layer runs its handlers in: what reaches the dialog, and
// what the dialog's answer does.
#include "ErrorGuard.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>
#include <string>

namespace trajectory {
namespace {

struct Outcome {
    int reports = 0;
    std::string message;
    bool reportingInside = false;
    int ends = 0;
};

// Runs handler in a guard whose report answers with answer() and counts what happened.
Outcome Guarded(
    const std::function<void()>& handler,
    const std::function<TDialogAnswer()>& answer = [] { return TDialogAnswer::Ok; }) {
    Outcome outcome;
    TErrorGuard guard;
    guard.Run(
        handler,
        [&](std::string_view message) {
            ++outcome.reports;
            outcome.message = message;
            outcome.reportingInside = guard.IsReporting();
            return answer();
        },
        [&] { ++outcome.ends; });
    EXPECT_FALSE(guard.IsReporting());
    return outcome;
}

TEST(ErrorGuard, HandsEveryKindOfErrorToTheReportWithItsMessage) {
    struct Case {
        const char* kind;
        std::function<void()> handler;
        std::string message;
    } cases[] = {
        {"the calculation's", [] { throw EDivByZero(); }, "Division by zero"},
        {"with a zero byte", [] { throw EConvertError(std::string("\"2\0\" x", 6)); },
         std::string("\"2\0\" x", 6)},
        {"a standard one", [] { throw std::runtime_error("elsewhere"); }, "elsewhere"},
        {"of no known kind", [] { throw 42; }, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        const Outcome outcome = Guarded(c.handler);
        EXPECT_EQ(outcome.reports, 1);
        EXPECT_EQ(outcome.message, c.message);
        EXPECT_TRUE(outcome.reportingInside);
    }
    EXPECT_EQ(Guarded([] {}).reports, 0); // a handler that succeeds shows nothing
}

TEST(ErrorGuard, OnlyCancelEndsTheProgram) {
    struct Case {
        const char* answer;
        std::function<TDialogAnswer()> report;
        int ends;
    } cases[] = {
        {"OK", [] { return TDialogAnswer::Ok; }, 0},
        {"Cancel", [] { return TDialogAnswer::Cancel; }, 1},
        {"later, by the dialog itself", [] { return TDialogAnswer::Later; }, 0},
        // No dialog could be shown: the report is lost and the program goes on, as after OK.
        {"none, the dialog failed", []() -> TDialogAnswer { throw std::bad_alloc(); }, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        EXPECT_EQ(Guarded([] { throw EOverflow(); }, c.report).ends, c.ends);
    }
}

} // namespace
} // namespace trajectory
