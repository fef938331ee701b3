// SPDX-License-Identifier: MIT
#include "ErrorDialog.h"

#include "Controls.h"
#include "ErrorGuard.h"
#include "ErrorReport.h"
#include "Unicode.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

namespace trajectory::web {
namespace {

using dom::TElement;

// The report that the dialog shows, 0 before the first.
unsigned Shown = 0;
// Where the answer for the report shown goes.
void (*Answered)(unsigned report, TDialogAnswer answer) = nullptr;

// Draws the report's message lines into the element: a user's text that can reorder in the
// browser's own <bdi>, so that the text that a screen reader reads has no marks in it (the
// paragraph is left to right already).
void ShowMessage(TElement& element, const TErrorReport& report) {
    element.SetText(std::string());
    for (std::size_t i = 0; i < report.Message.size(); ++i) {
        const TReportLine& line = report.Message[i];
        if (line.Isolate) {
            element.Append(line.Before);
            TElement isolate = dom::CreateElement("bdi");
            isolate.SetText(line.ClosedUserText(TDirectionMarks::Isolates));
            element.Append(isolate);
            element.Append(line.After);
        } else {
            element.Append(line.Before + line.UserText + line.After);
        }
        if (i + 1 < report.Message.size()) {
            element.Append(u"\n");
        }
    }
}

// The edit box that had the focus when the dialog opened, with its selection.
struct TKeptSelection {
    TElement Edit;
    double Start = 0;
    double End = 0;
    std::string Direction;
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
    const TElement active = dom::ActiveElement();
    if (active.Exists() && active.Tag() == "INPUT") {
        kept = {active, active.Number("selectionStart"), active.Number("selectionEnd"),
                active.String("selectionDirection")};
    }
    dom::ClearSelection();
}

void GiveSelectionBack() {
    TKeptSelection& kept = Kept();
    if (kept.Edit.Exists() && dom::ActiveElement().Is(kept.Edit)) {
        kept.Edit.SetSelection(kept.Start, kept.End, kept.Direction);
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
    const TElement dialog = dom::ElementById("ErrorDialog");
    const TElement text = dom::ElementById("ErrorText");
    TElement messageElement = dom::ElementById("ErrorMessage");
    TElement rest = dom::ElementById("ErrorRest");
    // The room comes from the page as it is: the dialog opened with the two closing lines alone
    // gives the width that its frame, icon and gaps take beside the text and the height of a
    // line; the viewport, without scroll bars, what is left. No paint comes between this and
    // the text drawn below. The style sheet sets no width of its own: the text is as wide as
    // its widest line, which the rule fitted to this room.
    messageElement.SetText(std::string());
    const std::u16string closing = ClosingText();
    // The closing lines alone, without the empty line before them.
    rest.SetText(std::u16string_view(closing).substr(closing.find_first_not_of(u'\n')));
    if (!dialog.Flag("open")) {
        DropSelection();
        dialog.Call("showModal");
    }
    const TElement::TBox textBox = text.Box();
    const double besideText = dialog.Box().Width - textBox.Width;
    const double lineHeight = textBox.Height / 2;
    const TElement viewport = dom::Document().Object("documentElement");
    // The width of a line as the dialog's text draws it, in CSS pixels.
    const dom::TTextMeter meter(text);
    try {
        const TErrorReport shown = MakeErrorReport(
            fault, Utf16FromUtf8(title),
            DialogRoom(static_cast<int>(viewport.Number("clientWidth") - std::ceil(besideText)),
                       static_cast<int>(viewport.Number("clientHeight")),
                       static_cast<int>(std::ceil(lineHeight))),
            [&meter](std::u16string_view line) {
                return static_cast<int>(std::ceil(meter.Width(line)));
            });
        dom::ElementById("ErrorTitle").SetText(shown.Title);
        ShowMessage(messageElement, shown);
        rest.SetText(closing);
    } catch (...) {
        // The report is lost (out of memory), and the program goes on as after OK: no dialog
        // stays open for it, nor for one it was to replace.
        Answer(TDialogAnswer::Ok);
        Shown = 0;
        dialog.Call("close");
        throw;
    }
    Shown = report;
    dom::ElementById("ErrorOK").Call("focus"); // the default button
}

void ListenToErrorDialog() {
    Listen(dom::ElementById("ErrorOK"), "click", THandler::ErrorDialogOk);
    Listen(dom::ElementById("ErrorCancel"), "click", THandler::ErrorDialogCancel);
    Listen(dom::ElementById("ErrorClose"), "click", THandler::ErrorDialogCancel);
    const TElement dialog = dom::ElementById("ErrorDialog");
    Listen(dialog, "close", THandler::ErrorDialogClosed);
    Listen(dialog, "keydown", THandler::ErrorDialogKeyDown);
    Listen(dialog, "mousedown", THandler::ErrorDialogMouseDown);
}

void ErrorDialogOk(const dom::TEvent& /*event*/) {
    // Answered before it closes: the close event that follows is no answer.
    Answer(TDialogAnswer::Ok);
    dom::ElementById("ErrorDialog").Call("close");
    GiveSelectionBack();
}

void ErrorDialogCancel(const dom::TEvent& /*event*/) {
    Answer(TDialogAnswer::Cancel);
}

void ErrorDialogClosed(const dom::TEvent& event) {
    // Open again, the dialog shows a later report, which this close does not answer.
    if (!event.Target().Flag("open")) {
        Answer(TDialogAnswer::Cancel); // Escape, unless the report had its answer already
    }
}

void ErrorDialogKeyDown(const dom::TEvent& event) {
    event.StopPropagation();
    const std::string key = event.Key();
    if ((key == "o" || key == "O") && event.Flag("altKey") && !event.Flag("ctrlKey") &&
        !event.Flag("metaKey") && !event.Flag("shiftKey")) {
        event.PreventDefault();
        ErrorDialogOk(event);
        return;
    }
    if (key != "Tab") {
        return;
    }
    event.PreventDefault();
    const TElement ok = dom::ElementById("ErrorOK");
    const TElement cancel = dom::ElementById("ErrorCancel");
    (dom::ActiveElement().Is(ok) ? cancel : ok).Call("focus");
}

void ErrorDialogMouseDown(const dom::TEvent& event) {
    if (event.Target().Is(dom::ElementById("ErrorDialog"))) {
        event.PreventDefault();
    }
}

} // namespace trajectory::web
