// SPDX-License-Identifier: MIT
#include "PressTable.h"

#include "Numbers.h"
#include "PassingWindow.h"

#include <algorithm>
#include <cmath>

namespace trajectory::explain {

namespace {

// Indexed by a digit's value. The entries are strings because each symbol takes several bytes in
// UTF-8.
const char* const Superscripts[] = {"⁰", "¹", "²", "³", "⁴", "⁵", "⁶", "⁷", "⁸", "⁹"};

// Ten to the power, in extended precision (to a few of its last bits); a power beyond the range
// gives infinity or 0.
Extended PowerOfTen(int exponent) noexcept {
    Extended power = 1;
    Extended factor = 10;
    // Square and multiply over the exponent's bits: for 5, binary 101, the result takes in 10^1
    // and 10^4.
    for (int e = exponent < 0 ? -exponent : exponent; e > 0; e >>= 1) {
        if (e & 1) {
            power *= factor;
        }
        // The squaring after the last set bit is never multiplied in, so it may overflow to
        // infinity without touching the result.
        factor *= factor;
    }
    // A negative power is a reciprocal, so once the positive power is infinite the result is 0.
    return exponent < 0 ? 1 / power : power;
}

// floor(log10(value)) of a positive finite value.
int DecimalExponent(Extended value) noexcept {
    int binary = 0;
    std::frexp(value, &binary);
    // frexp gives value = m * 2^binary with m in [0.5, 1), so 2^(binary - 1) is at or below the
    // value and the estimate can fall short. For 1000, binary is 10, 9 * 0.30103 is 2.7, and the
    // floor of 2 is raised to 3 by the loop below.
    int exponent = static_cast<int>(std::floor((binary - 1) * 0.30102999566398120));
    while (PowerOfTen(exponent + 1) <= value) {
        ++exponent;
    }
    while (exponent > -5000 && PowerOfTen(exponent) > value) {
        --exponent;
    }
    return exponent;
}

// value * 10^exponent, in two steps where the power alone would leave the extended range.
Extended Scaled(Extended value, int exponent) noexcept {
    // For a value near 1e-4932 the exponent is about 4935, whose power alone is infinite.
    // Multiplying by 1e2467 and then 1e2468 keeps each intermediate result finite.
    if (exponent > 4000 || exponent < -4000) {
        const int half = exponent / 2;
        return value * PowerOfTen(half) * PowerOfTen(exponent - half);
    }
    return value * PowerOfTen(exponent);
}

// A whole number's digits with the last `decimals` of them after the decimal separator.
std::string WithDecimals(Extended whole, std::size_t decimals, char decimal) {
    // The cast needs a non-negative whole number that fits 64 bits; FigureText passes at most
    // 1e10.
    std::string digits = std::to_string(static_cast<unsigned long long>(whole));
    // Zeros in front leave at least one digit before the separator: 123 with 4 decimals becomes
    // 00123, then 0.0123.
    if (digits.size() <= decimals) {
        digits.insert(0, decimals + 1 - digits.size(), '0');
    }
    digits.insert(digits.size() - decimals, 1, decimal);
    return digits;
}

// Two spellings of the same power: 7 gives "E+07", in plain ASCII with at least two digits, for
// data, and "×10⁷" for display.
std::string Exponent(int exponent, bool data) {
    const int magnitude = exponent < 0 ? -exponent : exponent;
    std::string digits = std::to_string(magnitude);
    if (data) {
        return std::string(exponent < 0 ? "E-" : "E+") + (magnitude < 10 ? "0" : "") + digits;
    }
    std::string text = exponent < 0 ? "×10⁻" : "×10";
    for (const char digit : digits) {
        text += Superscripts[digit - '0'];
    }
    return text;
}

// Compares the height rounded to double, as PathFigures does when it sets AtGap. A height that
// differs from H only beyond double precision therefore counts as at H, and the text can't
// contradict the class.
TText ResultText(const TPathFigures& figures, double h) {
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

// An angle that the scan did not reach has no result, so it is neither a hit nor a miss. The
// bounds also let callers pass -1 or 91 as neighbours.
bool Examined(const TScanRecord& scan, std::int32_t angle) {
    return angle >= 0 && angle <= 90 && angle < scan.Examined;
}

// Adds an angle that the press did not append, once, keeping the list in order.
void AddMiss(std::vector<TShownAngle>& shown, const TScanRecord& scan, std::int32_t angle) {
    // The range test must come first, since it keeps the index given to Appended valid.
    if (!Examined(scan, angle) || scan.Appended.test(static_cast<std::size_t>(angle))) {
        return;
    }
    // The search relies on the list being sorted by angle. It finds either the angle itself, which
    // is then not added again, or the place where it belongs.
    const auto at =
        std::lower_bound(shown.begin(), shown.end(), angle,
                         [](const TShownAngle& a, std::int32_t b) { return a.Angle < b; });
    if (at == shown.end() || at->Angle != angle) {
        shown.insert(at, {angle, false});
    }
}

// The nearest misses of a press that appended no angle.
std::vector<TShownAngle> Misses(const TScanRecord& scan) {
    std::vector<TShownAngle> shown;
    const TWhyNone why = WhyNone(scan);
    if (why.Reason == TNoneReason::BetweenDegrees) {
        for (int i = 0; i < why.Window.Count; ++i) {
            const TAngleInterval& interval = why.Window.Intervals[static_cast<std::size_t>(i)];
            // The whole degrees on either side of the interval: one from 41.3 to 41.8 gives 41 and
            // 42.
            AddMiss(shown, scan, static_cast<std::int32_t>(std::floor(interval.From)));
            AddMiss(shown, scan, static_cast<std::int32_t>(std::ceil(interval.To)));
        }
    } else if (why.Reason == TNoneReason::TooSlow) {
        // The throw that comes down farthest, nearest to S.
        std::int32_t best = -1;
        Extended farthest = 0;
        for (std::int32_t a = 1; Examined(scan, a); ++a) {
            const TPathFigures figures = PathFigures(a, scan.V0, scan.S, scan.H);
            // The strict comparison keeps the lower of two angles that land equally far.
            if (best < 0 || figures.Landing > farthest) {
                best = a;
                farthest = figures.Landing;
            }
        }
        if (best > 0) {
            // The best angle is shown with both neighbours; AddMiss drops those that were not
            // examined.
            for (std::int32_t a = best - 1; a <= best + 1; ++a) {
                AddMiss(shown, scan, a);
            }
        }
    }
    return shown;
}

} // namespace

// Lists the appended angles in ascending order, each run framed by the misses next to it: 30 to 32
// appended gives 29, 30, 31, 32, 33. Without an appended angle the nearest misses stand in. With
// fewer than three fields read the list is empty.
std::vector<TShownAngle> ShownAngles(const TScanRecord& scan) {
    if (scan.FieldsRead < 3) {
        return {};
    }
    if (scan.Appended.none()) {
        return Misses(scan);
    }
    std::vector<TShownAngle> shown;
    const auto appended = [&](std::int32_t a) {
        return a >= 0 && a <= 90 && scan.Appended.test(static_cast<std::size_t>(a));
    };
    for (std::int32_t a = 0; a <= 90; ++a) {
        if (appended(a)) {
            // The order of miss, hit, miss keeps the list sorted, which AddMiss needs and the
            // push_back relies on. With 30 and 32 appended, 31 is offered twice and kept once.
            if (!appended(a - 1)) {
                AddMiss(shown, scan, a - 1);
            }
            shown.push_back({a, true});
            if (!appended(a + 1)) {
                AddMiss(shown, scan, a + 1);
            }
        }
    }
    return shown;
}

std::string FigureText(Extended value, char decimal, bool data) {
    // Zero must leave here, because DecimalExponent takes only positive values.
    if (value == 0) {
        return "0";
    }
    const Extended magnitude = std::fabs(value);
    std::string text = value < 0 ? (data ? "-" : "−") : "";
    // Middle magnitudes are written with four decimals, so 12.34567 becomes 123457 and then
    // 12.3457. Others get four significant digits and a power of ten: 1234567 scales to 1234.567,
    // rounds to 1235 and reads 1.235×10⁶.
    if (magnitude >= 0.01L && magnitude < 1e6L) {
        return text + WithDecimals(std::round(magnitude * 10000), 4, decimal);
    }
    int exponent = DecimalExponent(magnitude);
    Extended whole = std::round(Scaled(magnitude, 3 - exponent));
    if (whole >= 10000) { // 9.9996 rounded up into the next power
        whole = 1000;
        ++exponent;
    } else if (whole < 1000) { // a last bit of the scaling below the power
        whole = 1000;
    }
    return text + WithDecimals(whole, 3, decimal) + Exponent(exponent, data);
}

std::string_view TPressTable::Header(TColumn column, TLanguage language) noexcept {
    // Indexed by TColumn, so the order must match that enumeration, and the constructor must fill
    // its cells in the same order.
    static constexpr TText Headers[ColumnCount] = {TText::TableAngle,      TText::TableResult,
                                                   TText::TableHeightAtS,  TText::TableAboveGround,
                                                   TText::TableBelowH,     TText::TableTimeToS,
                                                   TText::TableApexHeight, TText::TableApexDistance,
                                                   TText::TableFlightTime, TText::TableLanding};
    return Text(Headers[static_cast<std::size_t>(column)], language);
}

TPressTable::TPressTable(const TScanRecord& scan, TLanguage language, char decimal)
    : Language_(language), Decimal(decimal) {
    for (const TShownAngle& shown : ShownAngles(scan)) {
        TTableRow row;
        row.Figures = PathFigures(shown.Angle, scan.V0, scan.S, scan.H);
        row.Passes = shown.Passes;
        const TPathFigures& f = row.Figures;
        // These follow the angle and the result, so figure i goes into column i + 2.
        const Extended figures[] = {f.HeightAtS,  f.AboveGround,  f.BelowH,     f.TimeToS,
                                    f.ApexHeight, f.ApexDistance, f.FlightTime, f.Landing};
        row.Cells[0] = row.Data[0] = std::to_string(shown.Angle);
        row.Cells[1] = row.Data[1] = Text(ResultText(f, scan.H), language);
        for (std::size_t i = 0; i < std::size(figures); ++i) {
            // Each figure is written twice from the same value: for display with typographic
            // signs, and for export with ASCII ones.
            row.Cells[i + 2] = FigureText(figures[i], decimal);
            row.Data[i + 2] = FigureText(figures[i], decimal, true);
        }
        Rows_.push_back(std::move(row));
    }
    // A table without rows keeps an empty caption.
    if (!Rows_.empty()) {
        const bool misses = scan.Appended.none();
        Caption_ = Fill(Text(misses ? TText::TableCaptionMisses : TText::TableCaption, language),
                        {FieldText(scan.V0, decimal), FieldText(scan.S, decimal),
                         FieldText(scan.H, decimal), FieldText(static_cast<double>(G), decimal),
                         FieldText(static_cast<double>(PI), decimal)});
    }
}

// Returns -1 for an angle that has no row.
int TPressTable::RowOf(std::int32_t angle) const noexcept {
    for (std::size_t i = 0; i < Rows_.size(); ++i) {
        if (Rows_[i].Figures.Angle == angle) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

std::string TPressTable::Spoken(std::size_t row) const {
    const auto& c = Rows_.at(row).Cells;
    // Column 3, the margin above ground, is left out because it equals the height in column 2.
    return Fill(Text(TText::TableSpoken, Language_),
                {c[0], c[1], c[2], c[4], c[5], c[6], c[7], c[8], c[9]});
}

namespace {

// The header and the rows, each field written by `field`, separated and ended as given.
template <class Field>
std::string Lines(const TPressTable& table, std::string_view separator, std::string_view end,
                  Field&& field) {
    std::string text;
    // The header and the rows share this helper, so both have the same columns; the separator goes
    // between fields and the end after every line, the last included.
    const auto line = [&](auto&& cell) {
        for (std::size_t i = 0; i < ColumnCount; ++i) {
            if (i > 0) {
                text += separator;
            }
            field(text, cell(i));
        }
        text += end;
    };
    line([&](std::size_t i) {
        return TPressTable::Header(static_cast<TColumn>(i), table.Language());
    });
    for (const TTableRow& row : table.Rows()) {
        line([&](std::size_t i) { return std::string_view(row.Data[i]); });
    }
    return text;
}

} // namespace

std::string TPressTable::Tsv() const {
    return Lines(*this, "\t", "\n", [](std::string& text, std::string_view cell) { text += cell; });
}

std::string TPressTable::Csv() const {
    // With a decimal comma, a comma between fields would clash with the one inside the figures, so
    // a semicolon separates them.
    const char separator = Decimal == ',' ? ';' : ',';
    // The three leading bytes are the UTF-8 byte order mark, by which spreadsheet programs
    // recognise the encoding.
    return "\xEF\xBB\xBF" +
           Lines(*this, std::string_view(&separator, 1), "\r\n",
                 [separator](std::string& text, std::string_view cell) {
                     // Only a field containing the separator, a quote or a line break is quoted,
                     // with inner quotes doubled: a"b becomes "a""b".
                     if (cell.find_first_of(std::string{separator, '"', '\r', '\n'}) ==
                         std::string_view::npos) {
                         text += cell;
                         return;
                     }
                     text += '"';
                     for (const char c : cell) {
                         text += c;
                         if (c == '"') {
                             text += '"';
                         }
                     }
                     text += '"';
                 });
}

} // namespace trajectory::explain
