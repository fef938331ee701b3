// SPDX-License-Identifier: MIT
// The error guard that every window layer runs its handlers in: what reaches the dialog, what
// the dialog's answer does, and which events it refuses while a report is open.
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
    TErrorKind kind = TErrorKind::Unknown;
    TField field = TField::None;
    std::string userText;
    bool reportingInside = false;
    int ends = 0;
};

// Runs handler in a guard whose report answers with answer() and counts what happened.
Outcome Guarded(
    const std::function<void()>& handler,
    const std::function<TDialogAnswer()>& answer = [] { return TDialogAnswer::Ok; }) {
    Outcome outcome;
    TErrorGuard guard;
    bool later = false;
    guard.Run(
        TEvent::Press, handler,
        [&](const TFault& fault) {
            ++outcome.reports;
            outcome.message = fault.Message;
            outcome.kind = fault.Kind;
            outcome.field = fault.Field;
            outcome.userText = fault.UserText();
            outcome.reportingInside = guard.IsReporting();
            later = answer() == TDialogAnswer::Later;
            return later ? TDialogAnswer::Later : answer();
        },
        [&] { ++outcome.ends; });
    // Open until answered, for a dialog that answers later.
    EXPECT_EQ(guard.IsReporting(), later);
    return outcome;
}

TEST(ErrorGuard, HandsEveryKindOfErrorToTheReportAsItsFault) {
    struct Case {
        const char* kind;
        std::function<void()> handler;
        std::string message;
        TErrorKind errorKind;
        TField field;
        std::string userText;
    } cases[] = {
        {"the calculation's", [] { throw EDivByZero(); }, "Division by zero",
         TErrorKind::EDivByZero, TField::None, ""},
        {"a field's overflow", [] { throw EOverflow(TField::Edit2); }, "Floating point overflow",
         TErrorKind::EOverflow, TField::Edit2, ""},
        {"with a zero byte", [] { throw EConvertError(std::string_view("2\0\" x", 5), TField::Edit3); },
         std::string("\"2\0\" x\" is an invalid float", 27), TErrorKind::EConvertError, TField::Edit3,
         std::string("2\0\" x", 5)},
        {"a message of its own", [] { throw EConvertError(std::string("\"2\0\" x", 6)); },
         std::string("\"2\0\" x", 6), TErrorKind::EConvertError, TField::None, ""},
        {"a standard one", [] { throw std::runtime_error("elsewhere"); }, "elsewhere",
         TErrorKind::Standard, TField::None, ""},
        {"of no known kind", [] { throw 42; }, "", TErrorKind::Unknown, TField::None, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        const Outcome outcome = Guarded(c.handler);
        EXPECT_EQ(outcome.reports, 1);
        EXPECT_EQ(outcome.message, c.message);
        EXPECT_EQ(outcome.kind, c.errorKind);
        EXPECT_EQ(outcome.field, c.field);
        EXPECT_EQ(outcome.userText, c.userText);
        EXPECT_TRUE(outcome.reportingInside);
    }
    EXPECT_EQ(Guarded([] {}).reports, 0); // a handler that succeeds shows nothing
}

// The report reads the fault that the raise made, not a copy: a field's text can be megabytes.
TEST(ErrorGuard, TheReportReadsTheFaultTheRaiseMade) {
    const EConvertError raised(std::string(100'000, '7'), TField::Edit1);
    const TFault* reported = nullptr;
    TErrorGuard guard;
    guard.Run(
        TEvent::Press, [&] { throw raised; },
        [&](const TFault& fault) {
            reported = &fault;
            return TDialogAnswer::Ok;
        },
        [] {});
    EXPECT_EQ(reported, &raised.Fault());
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

// While a report is open, a press by any path is refused and every other event runs; after the
// answer, a press runs again.
TEST(ErrorGuard, RefusesAPressWhileAReportIsOpen) {
    for (const TDialogAnswer answer : {TDialogAnswer::Ok, TDialogAnswer::Later}) {
        SCOPED_TRACE(answer == TDialogAnswer::Ok ? "a dialog that waits" : "one that does not");
        TErrorGuard guard;
        int presses = 0;
        int windowEvents = 0;
        bool refused = false;
        const auto report = [&](const TFault&) {
            // Inside the dialog's own loop.
            refused = !guard.Run(
                TEvent::Press, [&] { ++presses; }, [](const TFault&) { return TDialogAnswer::Ok; },
                [] {});
            guard.Run(
                TEvent::Window, [&] { ++windowEvents; },
                [](const TFault&) { return TDialogAnswer::Ok; }, [] {});
            return answer;
        };
        EXPECT_TRUE(guard.Run(
            TEvent::Press, [] { throw EOverflow(); }, report, [] {}));
        EXPECT_TRUE(refused);
        EXPECT_EQ(presses, 0);
        EXPECT_EQ(windowEvents, 1);
        EXPECT_EQ(guard.IsReporting(), answer == TDialogAnswer::Later);
        EXPECT_EQ(guard.Run(
                      TEvent::Press, [&] { ++presses; }, report, [] {}),
                  answer == TDialogAnswer::Ok);
        guard.Answer(guard.OpenReport(), TDialogAnswer::Ok, [] {});
        EXPECT_FALSE(guard.IsReporting());
        EXPECT_TRUE(guard.Run(
            TEvent::Press, [&] { ++presses; }, report, [] {}));
        EXPECT_EQ(presses, answer == TDialogAnswer::Ok ? 2 : 1);
    }
}

// A dialog that answers later answers for the report it showed: a late answer for a report
// already answered, or one that a later report replaced, changes nothing.
TEST(ErrorGuard, ALaterAnswerBelongsToTheReportItAnswers) {
    TErrorGuard guard;
    int ends = 0;
    const auto later = [](const TFault&) { return TDialogAnswer::Later; };
    const auto end = [&] { ++ends; };
    guard.Run(
        TEvent::Press, [] { throw EOverflow(); }, later, end);
    const unsigned first = guard.OpenReport();
    EXPECT_NE(first, 0u);
    guard.Answer(first, TDialogAnswer::Ok, end); // OK
    EXPECT_EQ(guard.OpenReport(), 0u);
    guard.Run(
        TEvent::Press, [] { throw EOverflow(); }, later, end); // the next failing press
    const unsigned second = guard.OpenReport();
    EXPECT_NE(second, first);
    guard.Answer(first, TDialogAnswer::Cancel, end); // the first dialog's late close
    EXPECT_EQ(ends, 0);
    EXPECT_EQ(guard.OpenReport(), second);
    guard.Answer(second, TDialogAnswer::Later, end); // no answer
    EXPECT_EQ(guard.OpenReport(), second);
    guard.Answer(second, TDialogAnswer::Cancel, end);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(guard.IsReporting());
    guard.Answer(second, TDialogAnswer::Cancel, end); // answered already
    guard.Answer(0, TDialogAnswer::Cancel, end);
    EXPECT_EQ(ends, 1);
}

TEST(ErrorGuard, AnErrorInTheDialogsOwnHandlerIsDropped) {
    EXPECT_TRUE(TErrorGuard::RunInDialog([] {}));
    EXPECT_FALSE(TErrorGuard::RunInDialog([] { throw std::bad_alloc(); }));
}

} // namespace
} // namespace trajectory
