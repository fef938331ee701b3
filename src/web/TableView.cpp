// SPDX-License-Identifier: MIT
#include "TableView.h"

#include "Controls.h"
#include "NumberEntry.h"

#include <charconv>
#include <cstddef>
#include <string>
#include <string_view>

namespace trajectory::web {

using dom::TElement;
using explain::TColumn;
using explain::TText;

TTableView::TTableView(explain::TLanguage language)
    : Area(dom::ElementById("TableArea")), Caption(dom::ElementById("TableCaption")),
      Rows(dom::ElementById("TableRows")), SaveLink(dom::ElementById("TableSave")),
      Language(language) {
    if (!Area.Exists()) {
        return;
    }
    const std::string tag(explain::LanguageTag(language));
    Area.Set("lang", tag);
    std::string header;
    for (std::size_t i = 0; i < explain::ColumnCount; ++i) {
        header += "<th scope=\"col\">";
        // The table's own texts: none holds a character that markup reserves.
        header += explain::TPressTable::Header(static_cast<TColumn>(i), language);
        header += "</th>";
    }
    dom::ElementById("TableHeader").SetMarkup(header);
    TElement copy = dom::ElementById("TableCopy");
    copy.SetText(std::string(Text(TText::TableCopy, language)));
    SaveLink.SetText(std::string(Text(TText::TableSave, language)));
    TElement hint = dom::ElementById("KeysHint");
    hint.SetText(std::string(Text(TText::KeysHint, language)));
    hint.Set("lang", tag);
    Listen(Rows, "click", THandler::TableEvent, RowClicked);
    Listen(copy, "click", THandler::TableEvent, CopyClicked);
    Listen(SaveLink, "click", THandler::TableEvent, SaveClicked);
}

namespace {

constexpr std::size_t Columns = explain::ColumnCount;

// A row's markup, as the page's table holds it, from its fields: its class, then its cells'
// texts.
std::string RowMarkup(const std::string* fields) {
    std::string row = "<tr class=\"" + fields[0] + "\" data-angle=\"" + fields[1] +
                      "\"><th scope=\"row\">" + fields[1] + "</th>";
    for (std::size_t i = 2; i <= Columns; ++i) {
        // The table's own texts and figures: none holds a character that markup reserves.
        row += "<td>" + fields[i] + "</td>";
    }
    return row + "</tr>";
}

} // namespace

// The rows that the page holds already stay, with only what differs from the last press's set
// (ShowRows): the browser lays out and paints again what changed rather than a new table,
// which for the 91 rows of a press costs more than everything else the press does. Rows beyond
// the last press's are added, those it no longer has taken away.
void TTableView::Show(const TPressFound& press) {
    if (!Area.Exists()) {
        return;
    }
    Table.emplace(press.Scan, Language, FormatSettings.DecimalSeparator, &press.Paths);
    const TElement rows = Rows.Object("rows");
    if (Current >= 0) {
        rows.Item(Current).RemoveAttribute("aria-current");
    }
    Current = -1;
    const std::size_t count = Table->Rows().size();
    const auto before = static_cast<std::size_t>(rows.Number("length"));
    std::string kept;
    std::string added;
    for (std::size_t row = 0; row < count; ++row) {
        std::string fields[Columns + 1] = {Table->Rows()[row].Passes ? "pass" : "miss"};
        for (std::size_t i = 0; i < Columns; ++i) {
            fields[i + 1] = Table->Cell(row, i);
        }
        if (row < before) {
            kept += row > 0 ? "\n" : "";
            for (std::size_t i = 0; i <= Columns; ++i) {
                kept += i > 0 ? "\t" : "";
                kept += fields[i];
            }
        } else {
            added += RowMarkup(fields);
        }
    }
    if (!kept.empty()) {
        Rows.ShowRows(kept);
    }
    if (!added.empty()) {
        Rows.AppendMarkup(added);
    }
    for (std::size_t row = count; row < before; ++row) {
        Rows.DeleteLastRow();
    }
    Caption.ShowText(Table->Caption());
    Area.SetFlag("hidden", count == 0);
}

void TTableView::Mark(std::int32_t angle) {
    if (!Table) {
        return;
    }
    const int row = Table->RowOf(angle);
    if (row == Current) {
        return;
    }
    if (Current >= 0) {
        Rows.Object("rows").Item(Current).RemoveAttribute("aria-current");
    }
    Current = row;
    if (Current >= 0) {
        Rows.Object("rows").Item(Current).SetAttribute("aria-current", "true");
    }
}

std::int32_t TTableView::Stepped(TStep step) const noexcept {
    if (!Table || Table->Rows().empty()) {
        return -1;
    }
    const int last = static_cast<int>(Table->Rows().size()) - 1;
    int row = 0;
    switch (step) {
    case TStep::Previous:
        row = Current < 0 ? last : (Current > 0 ? Current - 1 : 0);
        break;
    case TStep::Next:
        row = Current < 0 ? 0 : (Current < last ? Current + 1 : last);
        break;
    case TStep::First:
        break;
    case TStep::Last:
        row = last;
        break;
    }
    return Table->Rows()[static_cast<std::size_t>(row)].Figures.Angle;
}

explain::TSentence TTableView::Spoken() const {
    return {Table && Current >= 0 ? Table->Spoken(static_cast<std::size_t>(Current))
                                  : std::string(),
            explain::LanguageTag(Language)};
}

void TTableView::Reveal() const {
    if (Current >= 0) {
        Rows.Object("rows").Item(Current).ScrollIntoView();
    }
}

// The tab-separated table to the clipboard, where the page may write it (a page served over
// plain HTTP from another host than this one may not), and said to be there once it is.
void TTableView::Copy() {
    if (Table) {
        dom::CopyToClipboard(Table->Tsv(), static_cast<int>(THandler::TableEvent), Copied);
    }
}

// The table as a CSV file: the link's address is the file itself, set as it is followed. Its
// byte order mark is written here: the browser's UTF-8 decoder, which takes the text from the
// program, drops a leading one.
void TTableView::Save() {
    if (!Table) {
        return;
    }
    SaveLink.Set("href", "data:text/csv;charset=utf-8,%EF%BB%BF" +
                             dom::CallGlobal("encodeURIComponent", Table->Csv().substr(3)));
}

std::int32_t TTableView::Event(int kind, const dom::TEvent& event) {
    switch (kind) {
    case RowClicked: {
        const TElement row = event.Target().Closest("tr");
        const std::string angle = row.Exists() ? row.Attribute("data-angle") : std::string();
        std::int32_t value = -1;
        std::from_chars(angle.data(), angle.data() + angle.size(), value);
        return value;
    }
    case CopyClicked:
        Copy();
        break;
    case SaveClicked:
        Save();
        break;
    }
    return -1;
}

explain::TSentence TTableView::CopiedSentence() const {
    return {std::string(Text(TText::TableCopied, Language)), explain::LanguageTag(Language)};
}

} // namespace trajectory::web
