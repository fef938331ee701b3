// SPDX-License-Identifier: MIT
#include "ErrorDialog.h"

#include "Controls.h"
#include "ErrorGuard.h"
#include "ErrorReport.h"
#include "Text.h"
#include "Unicode.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

namespace trajectory::web {
namespace {

val Document() {
    return val::global("document");
}

// The width of a line as the dialog's text draws it, in CSS pixels.
int MeasuredWidth(const val& context, std::u16string_view line) {
    return static_cast<int>(
        std::ceil(context.call<val>("measureText", ScriptString(line))["width"].as<double>()));
}

// A canvas' 2D context, made once, that measures in the dialog's font.
val& Measure() {
    static val context = Document()
                             .call<val>("createElement", std::string("canvas"))
                             .call<val>("getContext", std::string("2d"));
    return context;
}

// The report that the dialog shows, 0 before the first.
unsigned Shown = 0;
// Where the answer for the report shown goes.
void (*Answered)(unsigned report, TDialogAnswer answer) = nullptr;

// Draws the report's message lines into the element: a user's text that can reorder in the
// browser's own <bdi>, so that the text that a screen reader reads has no marks in it (the
// paragraph is left to right already).
void ShowMessage(val& element, const TErrorReport& report) {
    element.set("textContent", std::string());
    for (std::size_t i = 0; i < report.Message.size(); ++i) {
        const TReportLine& line = report.Message[i];
        if (line.Isolate) {
            element.call<void>("append", ScriptString(line.Before));
            val isolate = Document().call<val>("createElement", std::string("bdi"));
            isolate.set("textContent",
                        ScriptString(line.ClosedUserText(TDirectionMarks::Isolates)));
            element.call<void>("append", isolate);
            element.call<void>("append", ScriptString(line.After));
        } else {
            element.call<void>("append", ScriptString(line.Before + line.UserText + line.After));
        }
        if (i + 1 < report.Message.size()) {
            element.call<void>("append", std::string("\n"));
        }
    }
}

// The edit box that had the focus when the dialog opened, with its selection.
struct TKeptSelection {
    val Edit = val::undefined();
    val Start = val::undefined();
    val End = val::undefined();
    val Direction = val::undefined();
};

TKeptSelection& Kept() {
    static TKeptSelection kept;
    return kept;
}

// Opening a modal dialog while the page's selection lies in an edit box costs the browser time
// in proportion to the box's text (it walks the text for a caret position that the form, inert
// behind the dialog, could hold): seconds for 10 MB. So the selection is dropped before the
// dialog opens. A box that has lost the focus keeps its own selection all the same; the one that
// has the focus gets it back when OK closes the dialog and the focus returns to it.
void DropSelection() {
    TKeptSelection& kept = Kept();
    kept = {};
    const val active = Document()["activeElement"];
    if (!active.isNull() && !active.isUndefined() &&
        active["tagName"].as<std::string>() == "INPUT") {
        kept = {active, active["selectionStart"], active["selectionEnd"],
                active["selectionDirection"]};
    }
    Document().call<val>("getSelection").call<void>("removeAllRanges");
}

void GiveSelectionBack() {
    TKeptSelection& kept = Kept();
    if (!kept.Edit.isUndefined() && Document()["activeElement"].strictlyEquals(kept.Edit)) {
        kept.Edit.call<void>("setSelectionRange", kept.Start, kept.End, kept.Direction);
    }
    kept = {};
}

void Answer(TDialogAnswer answer) {
    if (Answered != nullptr) {
        Answered(Shown, answer);
    }
}

} // namespace

void ShowErrorDialog(unsigned report, const std::string& title, const TFault& fault,
                     void (*answer)(unsigned report, TDialogAnswer answer)) {
    Answered = answer;
    val dialog = ElementById("ErrorDialog");
    val text = ElementById("ErrorText");
    val messageElement = ElementById("ErrorMessage");
    val rest = ElementById("ErrorRest");
    // The room comes from the page as it is: the dialog opened with the two closing lines alone
    // gives the width that its frame, icon and gaps take beside the text and the height of a
    // line; the viewport, without scroll bars, what is left. No paint comes between this and
    // the text drawn below. The style sheet sets no width of its own: the text is as wide as
    // its widest line, which the rule fitted to this room.
    messageElement.set("textContent", std::string());
    const std::u16string closing = ClosingText();
    rest.set("textContent", // the closing lines alone, without the empty line before them
             ScriptString(std::u16string_view(closing).substr(closing.find_first_not_of(u'\n'))));
    if (!dialog["open"].as<bool>()) {
        DropSelection();
        dialog.call<void>("showModal");
    }
    const val textBox = text.call<val>("getBoundingClientRect");
    const double besideText = dialog.call<val>("getBoundingClientRect")["width"].as<double>() -
                              textBox["width"].as<double>();
    const double lineHeight = textBox["height"].as<double>() / 2;
    const val viewport = Document()["documentElement"];
    val& measure = Measure();
    measure.set("font", val::global("getComputedStyle")(text)["font"]);
    const val& context = measure;
    try {
        const TErrorReport shown = MakeErrorReport(
            fault, Utf16FromUtf8(title),
            DialogRoom(
                static_cast<int>(viewport["clientWidth"].as<double>() - std::ceil(besideText)),
                static_cast<int>(viewport["clientHeight"].as<double>()),
                static_cast<int>(std::ceil(lineHeight))),
            [&context](std::u16string_view line) { return MeasuredWidth(context, line); });
        ElementById("ErrorTitle").set("textContent", ScriptString(shown.Title));
        ShowMessage(messageElement, shown);
        rest.set("textContent", ScriptString(closing));
    } catch (...) {
        // The report is lost (out of memory), and the program goes on as after OK: no dialog
        // stays open for it, nor for one it was to replace.
        Answer(TDialogAnswer::Ok);
        Shown = 0;
        dialog.call<void>("close");
        throw;
    }
    Shown = report;
    ElementById("ErrorOK").call<void>("focus"); // the default button
}

void ListenToErrorDialog() {
    Listen(ElementById("ErrorOK"), "click", THandler::ErrorDialogOk);
    Listen(ElementById("ErrorCancel"), "click", THandler::ErrorDialogCancel);
    Listen(ElementById("ErrorClose"), "click", THandler::ErrorDialogCancel);
    const val dialog = ElementById("ErrorDialog");
    Listen(dialog, "close", THandler::ErrorDialogClosed);
    Listen(dialog, "keydown", THandler::ErrorDialogKeyDown);
    Listen(dialog, "mousedown", THandler::ErrorDialogMouseDown);
}

void ErrorDialogOk(const val& /*event*/) {
    // Answered before it closes: the close event that follows is no answer.
    Answer(TDialogAnswer::Ok);
    ElementById("ErrorDialog").call<void>("close");
    GiveSelectionBack();
}

void ErrorDialogCancel(const val& /*event*/) {
    Answer(TDialogAnswer::Cancel);
}

void ErrorDialogClosed(const val& event) {
    // Open again, the dialog shows a later report, which this close does not answer.
    if (!event["target"]["open"].as<bool>()) {
        Answer(TDialogAnswer::Cancel); // Escape, unless the report had its answer already
    }
}

void ErrorDialogKeyDown(const val& event) {
    event.call<void>("stopPropagation");
    const std::string key = event["key"].as<std::string>();
    if ((key == "o" || key == "O") && event["altKey"].as<bool>() && !event["ctrlKey"].as<bool>() &&
        !event["metaKey"].as<bool>() && !event["shiftKey"].as<bool>()) {
        event.call<void>("preventDefault");
        ErrorDialogOk(event);
        return;
    }
    if (key != "Tab") {
        return;
    }
    event.call<void>("preventDefault");
    const val ok = ElementById("ErrorOK");
    const val cancel = ElementById("ErrorCancel");
    (Document()["activeElement"].strictlyEquals(ok) ? cancel : ok).call<void>("focus");
}

void ErrorDialogMouseDown(const val& event) {
    if (event["target"].strictlyEquals(ElementById("ErrorDialog"))) {
        event.call<void>("preventDefault");
    }
}

} // namespace trajectory::web
