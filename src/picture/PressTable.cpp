// SPDX-License-Identifier: MIT
#include "PressTable.h"

#include "Numbers.h"
#include "PassingWindow.h"
#include "PowersOfTen.h"

#include <bitset>
#include <cmath>

namespace trajectory::explain {

namespace {

// value * 10^exponent, in two steps where the power alone would leave the extended range.
Extended Scaled(Extended value, int exponent) noexcept {
    // The second step takes what the first leaves, so that odd exponents lose nothing: 4943 is
    // split into 2471 and 2472.
    if (exponent > 4000 || exponent < -4000) {
        const int half = exponent / 2;
        return value * PowerOfTen(half) * PowerOfTen(exponent - half);
    }
    return value * PowerOfTen(exponent);
}

// A whole number's digits with the last `decimals` of them after the decimal separator.
std::string WithDecimals(long long whole, std::size_t decimals, char decimal) {
    std::string digits = std::to_string(whole);
    // Zeros are added until one digit stands before the separator: 123 with 4 decimals becomes
    // "00123", then "0.0123". The number must not be negative, as its minus sign would be counted
    // as a digit.
    if (digits.size() <= decimals) {
        digits.insert(0, decimals + 1 - digits.size(), '0');
    }
    digits.insert(digits.size() - decimals, 1, decimal);
    return digits;
}

// As data the exponent has at least two digits, so 7 gives "E+07" and -12 gives "E-12".
std::string Exponent(int exponent, bool data) {
    const int magnitude = exponent < 0 ? -exponent : exponent;
    std::string digits = std::to_string(magnitude);
    if (data) {
        return std::string(exponent < 0 ? "E-" : "E+") + (magnitude < 10 ? "0" : "") + digits;
    }
    return "×10" + Superscript(exponent);
}

TText ResultText(const TPathFigures& figures, double h) {
    // AtGap alone decides whether the path passes; this value only chooses between "at" and
    // "beyond" a bound. It is compared as a double, as h is, so a height that differs from h by
    // less than a double can hold is reported as at H.
    const double stored = static_cast<double>(figures.HeightAtS);
    switch (figures.AtGap) {
    case TAtGap::Through:
        return TText::TablePasses;
    case TAtGap::NotAboveGround:
        return stored == 0 ? TText::TableAtGround : TText::TableBelowGround;
    case TAtGap::NotBelowH:
        break;
    }
    return stored == h ? TText::TableAtH : TText::TableAboveH;
}

// scan.Examined is an exclusive upper bound: at 40, angle 39 counts and 40 does not. The limits 0
// and 90 also keep the angle a valid index into the 91 bits.
bool Examined(const TScanRecord& scan, std::int32_t angle) {
    return angle >= 0 && angle <= 90 && angle < scan.Examined;
}

// The angles shown: marks each angle that the press did not append as a miss to show.
struct TShown {
    const TScanRecord& Scan;
    std::bitset<91> Misses;

    // Callers may pass a neighbour without checking it: -1, 91, an angle not examined and an
    // appended one are all ignored, and marking an angle twice changes nothing.
    void Miss(std::int32_t angle) {
        if (Examined(Scan, angle) && !Scan.Appended.test(static_cast<std::size_t>(angle))) {
            Misses.set(static_cast<std::size_t>(angle));
        }
    }
};

// The nearest misses of a press that appended no angle.
void NearestMisses(TShown& shown) {
    const TScanRecord& scan = shown.Scan;
    const TWhyNone why = WhyNone(scan);
    if (why.Reason == TNoneReason::BetweenDegrees) {
        for (int i = 0; i < why.Window.Count; ++i) {
            const TAngleInterval& interval = why.Window.Intervals[static_cast<std::size_t>(i)];
            // An interval from 44.2 to 44.8 marks 44 and 45, the whole degrees that enclose it.
            shown.Miss(static_cast<std::int32_t>(std::floor(interval.From)));
            shown.Miss(static_cast<std::int32_t>(std::ceil(interval.To)));
        }
    } else if (why.Reason == TNoneReason::TooSlow) {
        // The throw that comes down farthest, nearest to S.
        std::int32_t best = -1;
        Extended farthest = 0;
        for (std::int32_t a = 1; Examined(scan, a); ++a) {
            const TPathFigures figures = PathFigures(a, scan.V0, scan.S, scan.H);
            // The first angle is taken whatever its landing, so best is set once any angle from 1
            // on was examined. The strict comparison keeps the lower of two angles that land
            // equally far.
            if (best < 0 || figures.Landing > farthest) {
                best = a;
                farthest = figures.Landing;
            }
        }
        if (best > 0) {
            for (std::int32_t a = best - 1; a <= best + 1; ++a) {
                shown.Miss(a);
            }
        }
    }
}

} // namespace

std::vector<TShownAngle> ShownAngles(const TScanRecord& scan) {
    // Misses are first gathered as bits, in whatever order they are found, and then merged with
    // the appended angles in one pass from 0 to 90, which gives increasing order without
    // duplicates.
    TShown shown{scan, {}};
    if (scan.FieldsRead < 3) {
        return {};
    }
    if (scan.Appended.none()) {
        NearestMisses(shown);
    }
    for (std::int32_t a = 0; a <= 90; ++a) {
        if (scan.Appended.test(static_cast<std::size_t>(a))) {
            // Inside a run both neighbours are appended, so Miss drops them and only the run's
            // outer neighbours remain: 30 to 35 marks 29 and 36. Two runs one degree apart share
            // the miss between them.
            shown.Miss(a - 1);
            shown.Miss(a + 1);
        }
    }
    std::vector<TShownAngle> angles;
    for (std::int32_t a = 0; a <= 90; ++a) {
        const bool passes = scan.Appended.test(static_cast<std::size_t>(a));
        if (passes || shown.Misses.test(static_cast<std::size_t>(a))) {
            angles.push_back({a, passes});
        }
    }
    return angles;
}

std::string FigureText(Extended value, char decimal, bool data) {
    // Zero has no decimal exponent, so it must leave before the scaling below. A negative zero
    // equals 0 too and loses its sign here.
    if (value == 0) {
        return "0";
    }
    const Extended magnitude = std::fabs(value);
    std::string text = value < 0 ? (data ? "-" : "−") : "";
    // Rounded in double, whose 53 bits hold the ten or four digits written.
    if (magnitude >= 0.01L && magnitude < 1e6L) {
        // Four decimals are kept as a whole number: 12.34567 becomes 123457, then "12.3457".
        return text +
               WithDecimals(std::llround(static_cast<double>(magnitude) * 10000), 4, decimal);
    }
    int exponent = DecimalExponent(magnitude);
    // Scaling leaves four digits before the point: 17370000 has exponent 7, is multiplied by 10^-4
    // to 1737 and is written with three decimals as "1.737".
    long long whole = std::llround(static_cast<double>(Scaled(magnitude, 3 - exponent)));
    if (whole >= 10000) { // 9.9996 rounded up into the next power
        whole = 1000;
        ++exponent;
    } else if (whole < 1000) { // a last bit of the scaling below the power
        whole = 1000;
    }
    return text + WithDecimals(whole, 3, decimal) + Exponent(exponent, data);
}

std::string_view TPressTable::Header(TColumn column, TLanguage language) noexcept {
    // The column's value is the index, so this order must follow TColumn. A column added there
    // without a header here would still compile, with a zero-valued entry in its place.
    static constexpr TText Headers[ColumnCount] = {TText::TableAngle,      TText::TableResult,
                                                   TText::TableHeightAtS,  TText::TableAboveGround,
                                                   TText::TableBelowH,     TText::TableTimeToS,
                                                   TText::TableApexHeight, TText::TableApexDistance,
                                                   TText::TableFlightTime, TText::TableLanding};
    return Text(Headers[static_cast<std::size_t>(column)], language);
}

TPressTable::TPressTable(const TScanRecord& scan, TLanguage language, char decimal,
                         const TPaths* paths)
    : Language_(language), Decimal(decimal), H(scan.H) {
    for (const TShownAngle& shown : ShownAngles(scan)) {
        const std::int32_t a = shown.Angle;
        // Kept paths are indexed by the angle itself, not by the row, so they must reach the
        // highest angle shown.
        Rows_.push_back({paths != nullptr ? PathFigures((*paths)[static_cast<std::size_t>(a)], a,
                                                        scan.V0, scan.S, scan.H)
                                          : PathFigures(a, scan.V0, scan.S, scan.H),
                         shown.Passes});
    }
    if (!Rows_.empty()) {
        Caption_ = Fill(Text(TText::TableCaption, language),
                        {FieldText(scan.V0, decimal), FieldText(scan.S, decimal),
                         FieldText(scan.H, decimal), FieldText(static_cast<double>(G), decimal),
                         FieldText(static_cast<double>(PI), decimal)});
    }
}

int TPressTable::RowOf(std::int32_t angle) const noexcept {
    // ShownAngles gives each angle once, so the first match is the only one.
    for (std::size_t i = 0; i < Rows_.size(); ++i) {
        if (Rows_[i].Figures.Angle == angle) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

std::string TPressTable::Spoken(std::size_t row) const {
    const auto cell = [&](std::size_t column) { return Cell(row, column); };
    // Column 3, the margin above the ground, is left out because it repeats the height at S in
    // column 2.
    return Fill(Text(TText::TableSpoken, Language_),
                {cell(0), cell(1), cell(2), cell(4), cell(5), cell(6), cell(7), cell(8), cell(9)});
}

std::string TPressTable::Cell(std::size_t row, std::size_t column, bool data) const {
    // A row past the end throws std::out_of_range. The column is not checked and must be below
    // ColumnCount.
    const TPathFigures& f = Rows_.at(row).Figures;
    if (column == 0) {
        return std::to_string(f.Angle);
    }
    if (column == 1) {
        return std::string(Text(ResultText(f, H), Language_));
    }
    // These follow TColumn from HeightAtS on, two places down for the angle and the result: column
    // 4 reads index 2, BelowH. A reordered enum needs the same change here.
    const Extended figures[] = {f.HeightAtS,  f.AboveGround,  f.BelowH,     f.TimeToS,
                                f.ApexHeight, f.ApexDistance, f.FlightTime, f.Landing};
    return FigureText(figures[column - 2], Decimal, data);
}

// The header and the rows: in a CSV its separator between fields, each quoted where it holds
// the separator or a quote, and CR LF after each line; otherwise tabs and line feeds.
std::string TPressTable::Lines(bool csv) const {
    const char separator = !csv ? '\t' : Decimal == ',' ? ';' : ',';
    std::string text = csv ? "\xEF\xBB\xBF" : "";
    // Row 0 is the header and row n the table's row n - 1, hence the inclusive bound; a table
    // without rows still gives its header line.
    for (std::size_t row = 0; row <= Rows_.size(); ++row) {
        for (std::size_t i = 0; i < ColumnCount; ++i) {
            const std::string cell = row == 0
                                         ? std::string(Header(static_cast<TColumn>(i), Language_))
                                         : Cell(row - 1, i, true);
            if (i > 0) {
                text += separator;
            }
            // A quote inside a quoted field is doubled, so a"b is written as "a""b". Tab-separated
            // text is never quoted.
            if (csv && cell.find_first_of({separator, '"'}) != std::string::npos) {
                text += '"';
                for (const char c : cell) {
                    text += c;
                    if (c == '"') {
                        text += '"';
                    }
                }
                text += '"';
            } else {
                text += cell;
            }
        }
        text += csv ? "\r\n" : "\n";
    }
    return text;
}

} // namespace trajectory::explain
