// SPDX-License-Identifier: MIT
// The table of a press, the picture's text alternative: a row for every angle that the press
// appended and for the nearest angle on either side of each run that it did not, with each
// path's figures (PathFigures) and, for an angle that fails, why. Its cells as a reader sees
// them, and the whole as text that a spreadsheet reads: tab-separated for the clipboard, CSV for
// a file, in the reader's decimal format. Plain C++ over the calculation; the words come from
// the table of texts.
#pragma once

#include "AngleScan.h"
#include "Extended.h"
#include "PathFigures.h"
#include "Texts.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace trajectory::explain {

// An angle that a press's table (and picture) shows, and whether the press appended it.
struct TShownAngle {
    std::int32_t Angle;
    bool Passes;
};

// The angles shown for a press, in increasing order: each run of appended angles with the
// nearest examined angle on either side of it that was not appended. For a press that appended
// none, its nearest misses, so that the reader sees how far they fall short: the whole degrees
// on either side of each interval of real angles that pass (where the window lies between whole
// degrees), or, where no throw reaches S above the ground, the angle that lands farthest with
// one on either side of it. None for a press whose fields rule every angle out
// (V0 = 0, S <= 0, H <= 0), that was not read, or that stopped before its misses.
std::vector<TShownAngle> ShownAngles(const TScanRecord& scan);

// The table's columns, in order; the angle's cell heads its row.
enum class TColumn : std::uint8_t {
    Angle,
    Result, // "passes", or why not: below the ground at S, above H at S (or on either bound)
    HeightAtS,
    AboveGround, // the margin to 0 at S: the height itself
    BelowH,      // the margin to H at S: H - height
    TimeToS,
    ApexHeight,
    ApexDistance,
    FlightTime,
    Landing,
};
inline constexpr std::size_t ColumnCount = static_cast<std::size_t>(TColumn::Landing) + 1;

// A figure as the table shows it: to 0.0001 from 0.01 to 1000000, otherwise to four
// significant digits as a power of ten ("1.737×10⁷"), with the minus sign U+2212; 0 as "0".
// As data (for a spreadsheet): the same digits with "-" and an exponent such as "E+07".
std::string FigureText(Extended value, char decimal, bool data = false);

struct TTableRow {
    TPathFigures Figures;
    bool Passes = false;
};

class TPressTable {
public:
    // The table of what a press found; decimal: the reader's decimal separator. paths: the
    // scan's own, where it kept them (else each row's is made again).
    TPressTable(const TScanRecord& scan, TLanguage language, char decimal,
                const TPaths* paths = nullptr);

    TLanguage Language() const noexcept { return Language_; }
    // One line: the fields, what the rows are, the units and the convention of the figures;
    // empty when the table has no rows.
    const std::string& Caption() const noexcept { return Caption_; }
    static std::string_view Header(TColumn column, TLanguage language) noexcept;
    const std::vector<TTableRow>& Rows() const noexcept { return Rows_; }

    // A cell's text as shown (data: as a spreadsheet reads it): the angle, the result at S,
    // or a figure.
    std::string Cell(std::size_t row, std::size_t column, bool data = false) const;

    // The row of an angle, or -1.
    int RowOf(std::int32_t angle) const noexcept;

    // A row's figures in one sentence, for a screen reader to say as the row is chosen.
    std::string Spoken(std::size_t row) const;

    // The header and the rows as a spreadsheet pastes them: cells separated by tabs, rows by
    // line feeds.
    std::string Tsv() const { return Lines(false); }
    // The same as a CSV file: UTF-8 with its byte order mark (so that a spreadsheet reads the
    // letters right), rows ended by CR LF, fields separated by "," or, where the decimal
    // separator is a comma, by ";", and quoted where they hold the separator or a quote.
    std::string Csv() const { return Lines(true); }

private:
    std::string Lines(bool csv) const;

    TLanguage Language_;
    char Decimal;
    double H;
    std::string Caption_;
    std::vector<TTableRow> Rows_;
};

} // namespace trajectory::explain
