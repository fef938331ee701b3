// SPDX-License-Identifier: MIT
#include "TableView.h"

#include "Controls.h"
#include "NumberEntry.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace trajectory::web {

using emscripten::val;
using explain::TColumn;
using explain::TText;

TTableView::TTableView(explain::TLanguage language)
    : Area(ElementById("TableArea")), Caption(ElementById("TableCaption")),
      Rows(ElementById("TableRows")), SaveLink(ElementById("TableSave")), Language(language) {
    if (Area.isNull()) {
        return;
    }
    const std::string tag(explain::LanguageTag(language));
    Area.set("lang", tag);
    std::string header;
    for (std::size_t i = 0; i < explain::ColumnCount; ++i) {
        header += "<th scope=\"col\">";
        // The table's own texts: none holds a character that markup reserves.
        header += explain::TPressTable::Header(static_cast<TColumn>(i), language);
        header += "</th>";
    }
    ElementById("TableHeader").set("innerHTML", header);
    ElementById("TableCopy").set("textContent", std::string(Text(TText::TableCopy, language)));
    SaveLink.set("textContent", std::string(Text(TText::TableSave, language)));
    val hint = ElementById("KeysHint");
    hint.set("textContent", std::string(Text(TText::KeysHint, language)));
    hint.set("lang", tag);
    Listen(Rows, "click", THandler::TableEvent, RowClicked);
    Listen(ElementById("TableCopy"), "click", THandler::TableEvent, CopyClicked);
    Listen(SaveLink, "click", THandler::TableEvent, SaveClicked);
}

namespace {

// A row as the page shows it: its cells' texts, then its class ("pass" or "miss").
constexpr std::size_t Columns = explain::ColumnCount;
constexpr std::size_t RowFields = Columns + 1;

// A row's markup, as the page's table holds it.
std::string RowMarkup(const std::string* fields) {
    std::string row = "<tr class=\"" + fields[Columns] + "\" data-angle=\"" + fields[0] +
                      "\"><th scope=\"row\">" + fields[0] + "</th>";
    for (std::size_t i = 1; i < Columns; ++i) {
        // The table's own texts and figures: none holds a character that markup reserves.
        row += "<td>" + fields[i] + "</td>";
    }
    return row + "</tr>";
}

} // namespace

// The rows that the page holds already stay, and of their cells only the texts that differ from
// the last press's are set, in the text that each cell holds: the browser lays out and paints
// again what changed rather than a new table, which for the 91 rows of a press costs more than
// everything else the press does. Rows beyond the last press's are added, those it no longer
// has taken away.
void TTableView::Show(const TPressFound& press) {
    if (Area.isNull()) {
        return;
    }
    Table.emplace(press.Scan, Language, FormatSettings.DecimalSeparator);
    const val rows = Rows["rows"];
    if (Current >= 0) {
        rows[Current].call<void>("removeAttribute", std::string("aria-current"));
    }
    Current = -1;
    const std::size_t count = Table->Rows().size();
    std::vector<std::string> shown;
    shown.reserve(count * RowFields);
    for (std::size_t row = 0; row < count; ++row) {
        for (std::size_t i = 0; i < Columns; ++i) {
            shown.push_back(Table->Cell(row, i));
        }
        shown.push_back(Table->Rows()[row].Passes ? "pass" : "miss");
    }
    const std::size_t before = Shown.size() / RowFields;
    const std::size_t kept = std::min(count, before);
    for (std::size_t row = 0; row < kept; ++row) {
        const std::string* now = &shown[row * RowFields];
        const std::string* was = &Shown[row * RowFields];
        if (std::equal(now, now + RowFields, was)) {
            continue;
        }
        val element = rows[static_cast<int>(row)];
        if (now[Columns] != was[Columns]) {
            element.set("className", now[Columns]);
        }
        if (now[0] != was[0]) {
            element["dataset"].set("angle", now[0]);
        }
        const val cells = element["cells"];
        for (std::size_t i = 0; i < Columns; ++i) {
            if (now[i] != was[i]) {
                val cell = cells[static_cast<int>(i)];
                val text = cell["firstChild"];
                if (text.isNull()) {
                    cell.set("textContent", now[i]);
                } else {
                    text.set("data", now[i]);
                }
            }
        }
    }
    std::string added;
    for (std::size_t row = kept; row < count; ++row) {
        added += RowMarkup(&shown[row * RowFields]);
    }
    if (!added.empty()) {
        Rows.call<void>("insertAdjacentHTML", std::string("beforeend"), added);
    }
    for (std::size_t row = count; row < before; ++row) {
        Rows.call<void>("deleteRow", -1);
    }
    Shown = std::move(shown);
    ShowText(Caption, Table->Caption());
    Area.set("hidden", count == 0);
}

void TTableView::Mark(std::int32_t angle) {
    if (!Table) {
        return;
    }
    const int row = Table->RowOf(angle);
    if (row == Current) {
        return;
    }
    const val rows = Rows["rows"];
    if (Current >= 0) {
        rows[Current].call<void>("removeAttribute", std::string("aria-current"));
    }
    Current = row;
    if (Current >= 0) {
        rows[Current].call<void>("setAttribute", std::string("aria-current"), std::string("true"));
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
        val options = val::object();
        options.set("block", std::string("nearest"));
        Rows["rows"][Current].call<void>("scrollIntoView", options);
    }
}

// The tab-separated table to the clipboard, where the page may write it (a page served over
// plain HTTP from another host than this one may not), and said to be there once it is.
void TTableView::Copy() {
    const val clipboard = val::global("navigator")["clipboard"];
    if (!Table || clipboard.isUndefined()) {
        return;
    }
    clipboard.call<val>("writeText", Table->Tsv())
        .call<val>("then",
                   val::module_property("DomEvent")
                       .call<val>("bind", val::null(), static_cast<int>(THandler::TableEvent),
                                  static_cast<int>(Copied)));
}

// The table as a CSV file: the link's address is the file itself, set as it is followed. Its
// byte order mark is written here: the browser's UTF-8 decoder, which takes the text from the
// program, drops a leading one.
void TTableView::Save() {
    if (!Table) {
        return;
    }
    SaveLink.set("href",
                 "data:text/csv;charset=utf-8,%EF%BB%BF" +
                     val::global("encodeURIComponent")(Table->Csv().substr(3)).as<std::string>());
}

std::int32_t TTableView::Event(int kind, const val& event) {
    switch (kind) {
    case RowClicked: {
        const val row = event["target"].call<val>("closest", std::string("tr"));
        if (!row.isNull() && !row["dataset"]["angle"].isUndefined()) {
            return val::global("Number")(row["dataset"]["angle"]).as<int>();
        }
        break;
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
