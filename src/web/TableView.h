// SPDX-License-Identifier: MIT
// The table of the last press under its picture (its rows and texts made by the toolkit-free
// TPressTable): put into the page as a real table with header cells, the chosen angle's row
// marked, a click on a row choosing its angle, and its links that copy it for a spreadsheet and
// save it as CSV.
#pragma once

#include "Dom.h"
#include "Explain.h"
#include "Press.h"
#include "PressTable.h"
#include "Texts.h"

#include <cstdint>
#include <optional>
#include <string>

namespace trajectory::web {

class TTableView {
public:
    // Finds the table's elements in the page's markup, writes its header and links in the
    // reader's language and listens to them; a page without them shows no table.
    explicit TTableView(explain::TLanguage language);
    TTableView(const TTableView&) = delete;
    TTableView& operator=(const TTableView&) = delete;

    // The table of what a press found; none is chosen.
    void Show(const TPressFound& press);

    // Marks the row of an angle as the chosen one (-1, or an angle without a row: none).
    void Mark(std::int32_t angle);

    // The angle of the row a step away from the chosen one: +1 the next, -1 the one before
    // (from none, the first and the last), or to the first (Home) or the last (End); -1 when
    // the table has no rows.
    enum class TStep { Previous, Next, First, Last };
    std::int32_t Stepped(TStep step) const noexcept;

    // The chosen row's figures in a sentence, for a screen reader to say; empty with none.
    explain::TSentence Spoken() const;

    // Brings the chosen row into the table's view.
    void Reveal() const;

    // What the browser calls, through the program's one way in: a click on the table's rows, on the
    // copy button or on the save link, and the clipboard's answer that it took the table.
    enum TEventKind { RowClicked, CopyClicked, SaveClicked, Copied };
    // A click on a row answers its angle, for the form to choose; every other event, -1.
    std::int32_t Event(int kind, const dom::TEvent& event);

    // What is said when the clipboard has taken the table.
    explain::TSentence CopiedSentence() const;

private:
    void Copy();
    void Save();

    dom::TElement Area;
    dom::TElement Caption;
    dom::TElement Rows;
    dom::TElement SaveLink;
    explain::TLanguage Language;
    std::optional<explain::TPressTable> Table;
    int Current = -1; // the chosen row
};

} // namespace trajectory::web
