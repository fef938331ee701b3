// SPDX-License-Identifier: MIT
#include "PressTable.h"
#include "pressed.h"

#include "AngleScan.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace trajectory::explain {
namespace {

std::string Listed(const std::vector<TShownAngle>& shown) {
    std::string text;
    for (const TShownAngle& a : shown) {
        text += (text.empty() ? "" : " ") + std::to_string(a.Angle) + (a.Passes ? "" : "x");
    }
    return text;
}

std::string Degrees(int first, int last) {
    std::string text;
    for (int a = first; a <= last; ++a) {
        text += (a > first ? " " : "") + std::to_string(a);
    }
    return text;
}

// The rows: each run of appended angles between the misses beside it ("23x" a miss), and for a
// press that appended none its nearest misses, or none where nothing is near.
TEST(ShownAngles, EachRunWithItsNeighboursOrTheNearestMisses) {
    const struct {
        const char *v0, *s, *h;
        std::string rows;
    } cases[] = {
        {"20", "30", "5", "23x " + Degrees(24, 36) + " 37x 63x " + Degrees(64, 66) + " 67x"},
        {"20", "10", "8", "7x " + Degrees(8, 46) + " 47x"},
        // Every angle from 1 to 89: the neighbours are the two ends of the scan.
        {"100", "10", "1000", "0x " + Degrees(1, 89) + " 90x"},
        // Stopped by the overflow at 90, which was never compared: no neighbour above 84 but 85.
        {"1e155", "1e306", "1e307", "0x " + Degrees(1, 84) + " 85x"},
        // Between whole degrees: the degrees on either side of each window.
        {"100", "10", "0.001", "0x 1x 89x 90x"},
        // Too slow: the throw that lands farthest, and one on either side.
        {"5", "30", "5", "44x 45x 46x"},
        {"0", "30", "5", ""},     // not thrown: the scan stopped at 0°
        {"20", "0", "5", ""},     // every path at height 0 at S
        {"20", "-30", "5", ""},   // behind the launch
        {"20", "30", "0", ""},    // no gap
        {"20", "x", "5", ""},     // not read
        {"1e-200", "1", "5", ""}, // stopped at 0°, before any miss
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Listed(ShownAngles(Pressed(c.v0, c.s, c.h))), c.rows)
            << c.v0 << ", " << c.s << ", " << c.h;
    }
}

TEST(FigureText, FourDecimalsOrFourDigitsAsAPowerOfTen) {
    const struct {
        long double value;
        char decimal;
        std::string_view shown, data;
    } cases[] = {
        {0.739363445593284L, '.', "0.7394", "0.7394"},
        {0.739363445593284L, ',', "0,7394", "0,7394"},
        {-0.29545973161046923L, '.', "−0.2955", "-0.2955"},
        {30.3333670471354L, ',', "30,3334", "30,3334"},
        {3.72398686514L, '.', "3.7240", "3.7240"}, // the fourth decimal kept when it is 0
        {0.01L, '.', "0.0100", "0.0100"},
        {999999.99996L, '.', "1000000.0000", "1000000.0000"},
        {0, '.', "0", "0"},
        {-0.0L, ',', "0", "0"},
        {-17365921.834029485L, '.', "−1.737×10⁷", "-1.737E+07"},
        {0.0061939872747L, ',', "6,194×10⁻³", "6,194E-03"},
        {9.99961e-3L, '.', "1.000×10⁻²", "1.000E-02"}, // rounded up into the next power
        {3.1e616L, '.', "3.100×10⁶¹⁶", "3.100E+616"},  // an apex beyond the double range
        {-1.23456e-632L, '.', "−1.235×10⁻⁶³²", "-1.235E-632"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<double>(c.value));
        EXPECT_EQ(FigureText(c.value, c.decimal), c.shown);
        EXPECT_EQ(FigureText(c.value, c.decimal, true), c.data);
    }
}

std::vector<std::string> Cells(const TPressTable& table, std::int32_t angle) {
    const int row = table.RowOf(angle);
    if (row < 0) {
        return {};
    }
    std::vector<std::string> cells;
    for (std::size_t i = 0; i < ColumnCount; ++i) {
        cells.push_back(table.Cell(static_cast<std::size_t>(row), i));
    }
    return cells;
}

// Rows worked by hand with tan and cos of the calculator's radians (66° is 1.151333... rad)
// and g = 9.81: at 66° for 20, 30, 5 the height at S is 0.7394 m, where the true pi would give
// 0.6705 m.
TEST(PressTable, RowsWorkedByHand) {
    using Row = std::vector<std::string>;
    const struct {
        const char *v0, *s, *h;
        TLanguage language;
        char decimal;
        std::int32_t angle;
        Row cells;
    } cases[] = {
        {"20", "30", "5", TLanguage::English, '.', 66,
         Row{"66", "passes", "0.7394", "0.7394", "4.2606", "3.6831", "17.0057", "15.1667", "3.7240",
             "30.3334"}},
        {"20", "30", "5", TLanguage::English, '.', 23,
         Row{"23", "below the ground at S", "−0.2955", "−0.2955", "5.2955", "1.6294", "3.1096",
             "14.6597", "1.5924", "29.3193"}},
        {"20", "30", "5", TLanguage::Russian, ',', 37,
         Row{"37", "выше H у S", "5,2966", "5,2966", "−0,2966", "1,8777", "7,3775", "19,5939",
             "2,4528", "39,1878"}},
        {"20", "30", "5", TLanguage::Russian, ',', 67,
         Row{"67", "ниже земли у S", "−1,5272", "−1,5272", "6,5272", "3,8336", "17,2661", "14,6822",
             "3,7524", "29,3644"}},
        // 90° is 1.57 rad, short of upright: the path still moves ahead.
        {"100", "10", "1000", TLanguage::English, '.', 90,
         Row{"90", "below the ground at S", "−64791.6543", "−64791.6543", "65791.6543", "125.5766",
             "509.6837", "0.8117", "20.3874", "1.6235"}},
        {"5", "30", "5", TLanguage::English, '.', 45,
         Row{"45", "below the ground at S", "−322.9029", "−322.9029", "327.9029", "8.4819",
             "0.6366", "1.2742", "0.7205", "2.5484"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.v0 << ", " << c.s << ", " << c.h << " at " << c.angle);
        const TPressTable table(Pressed(c.v0, c.s, c.h), c.language, c.decimal);
        EXPECT_EQ(Cells(table, c.angle), c.cells);
    }
}

// A neighbour on a bound is at it, not beyond it: a press whose H is the height of 37° at S, as
// the scan stores it (its margin to H, from the height before that rounding, is a last bit).
TEST(PressTable, ANeighbourOnABoundIsAtIt) {
    const double at37 = static_cast<double>(TPath(37, 20).HeightAt(30));
    char h[40];
    std::snprintf(h, sizeof h, "%.17g", at37);
    const TPressTable table(Pressed("20", "30", h), TLanguage::English, '.');
    ASSERT_GE(table.RowOf(37), 0);
    EXPECT_EQ(Cells(table, 37)[1], "at H at S");
}

// Whatever the press, a row passes exactly when the press appended its angle, its result says
// so, and each failing row fails on the side its height lies.
TEST(PressTable, EveryRowAgreesWithTheScan) {
    std::mt19937_64 random(28);
    std::uniform_real_distribution<double> exponent(-3, 3);
    for (int i = 0; i < 300; ++i) {
        char fields[3][40];
        for (auto& field : fields) {
            std::snprintf(field, sizeof field, "%.6g", std::pow(10.0, exponent(random)));
        }
        SCOPED_TRACE(testing::Message() << fields[0] << ", " << fields[1] << ", " << fields[2]);
        const TScanRecord scan = Pressed(fields[0], fields[1], fields[2]);
        const TPressTable table(scan, TLanguage::English, '.');
        EXPECT_EQ(table.Caption().empty(), table.Rows().empty());
        std::size_t passing = 0;
        for (std::size_t r = 0; r < table.Rows().size(); ++r) {
            const TTableRow& row = table.Rows()[r];
            const std::string result = table.Cell(r, 1);
            const auto angle = static_cast<std::size_t>(row.Figures.Angle);
            const double l = static_cast<double>(row.Figures.HeightAtS);
            EXPECT_EQ(row.Passes, scan.Appended.test(angle)) << angle;
            EXPECT_EQ(row.Passes, result == "passes") << angle;
            if (!row.Passes) {
                EXPECT_EQ(result, l <= 0 ? (l == 0 ? "at the ground at S" : "below the ground at S")
                                         : (l == scan.H ? "at H at S" : "above H at S"))
                    << angle;
            }
            passing += row.Passes;
        }
        EXPECT_EQ(passing, scan.Appended.count());
    }
}

// The page writes the header and the results into its markup as they are.
TEST(PressTable, TextsHoldNoCharacterThatMarkupReserves) {
    for (const TLanguage language : {TLanguage::English, TLanguage::Russian}) {
        std::string texts;
        for (std::size_t i = 0; i < ColumnCount; ++i) {
            texts += TPressTable::Header(static_cast<TColumn>(i), language);
        }
        for (const TText result : {TText::TablePasses, TText::TableBelowGround,
                                   TText::TableAtGround, TText::TableAboveH, TText::TableAtH}) {
            texts += Text(result, language);
        }
        EXPECT_EQ(texts.find_first_of("<&\""), std::string::npos) << texts;
    }
}

TEST(PressTable, SpokenRowHasEveryFigureButTheRepeatedHeight) {
    const TPressTable english(Pressed("20", "30", "5"), TLanguage::English, '.');
    EXPECT_EQ(english.Spoken(static_cast<std::size_t>(english.RowOf(66))),
              "66°, passes: height at S 0.7394 m, margin to H 4.2606 m; reaches S in 3.6831 s; "
              "apex 17.0057 m high at 15.1667 m; flight 3.7240 s; lands at 30.3334 m.");
    const TPressTable russian(Pressed("20", "30", "5"), TLanguage::Russian, ',');
    EXPECT_EQ(
        russian.Spoken(static_cast<std::size_t>(russian.RowOf(37))),
        "37°, выше H у S: высота у S 5,2966 м, запас до H −0,2966 м; достигает S за 1,8777 с; "
        "вершина высотой 7,3775 м на расстоянии 19,5939 м; полёт 2,4528 с; падает на "
        "39,1878 м.");
    EXPECT_EQ(english.Caption(),
              "At V0 = 20 m/s, S = 30 m, H = 5 m: each angle that passes and the nearest that do "
              "not; metres and seconds; g = 9.81 m/s², angles converted with π = 3.14, as the "
              "calculator does.");
    EXPECT_EQ(TPressTable(Pressed("5", "30", "5"), TLanguage::Russian, ',').Caption(),
              "При V0 = 5 м/с, S = 30 м, H = 5 м: проходящие углы и ближайшие непроходящие; метры "
              "и секунды; g = 9,81 м/с², углы переведены в радианы с π = 3,14, как в "
              "калькуляторе.");
}

// What a spreadsheet reads: the header and a line a row, numbers with the reader's decimal
// separator, an ASCII minus and an exponent it understands; in a CSV the field separator that
// the decimal separator leaves free, and a field that holds it quoted.
TEST(PressTable, CopiedAndSavedAsASpreadsheetReadsThem) {
    const TScanRecord between = Pressed("100", "10", "0.001");
    const TPressTable point(between, TLanguage::English, '.');
    const std::string header = "Angle, °\tAt S\tHeight at S, m\tAbove the ground, m\tBelow H, m\t"
                               "Time to S, s\tApex height, m\tApex distance, m\tTime of flight, "
                               "s\tLands at, m\n";
    const std::string tsv = point.Tsv();
    EXPECT_EQ(tsv.substr(0, header.size()), header);
    EXPECT_EQ(
        tsv.substr(header.size()),
        "0\tbelow the ground at S\t-0.0491\t-0.0491\t0.0501\t0.1000\t0\t0\t0\t0\n"
        "1\tabove H at S\t0.1254\t0.1254\t-0.1244\t0.1000\t0.1551\t17.7787\t0.3556\t"
        "35.5574\n"
        "89\tabove H at S\t400.7266\t400.7266\t-400.7256\t5.4825\t509.5144\t18.5899\t20.3840\t"
        "37.1799\n"
        "90\tbelow the ground at S\t-64791.6543\t-64791.6543\t64791.6553\t125.5766\t509.6837\t"
        "0.8117\t20.3874\t1.6235\n");

    const std::string csv = point.Csv();
    EXPECT_EQ(csv.substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_EQ(csv.substr(3, csv.find("\r\n") + 2 - 3),
              "\"Angle, °\",At S,\"Height at S, m\",\"Above the ground, m\",\"Below H, m\","
              "\"Time to S, s\",\"Apex height, m\",\"Apex distance, m\",\"Time of flight, s\","
              "\"Lands at, m\"\r\n");
    EXPECT_NE(csv.find("\r\n1,above H at S,0.1254,0.1254,-0.1244,0.1000,"), std::string::npos);

    const TPressTable comma(between, TLanguage::Russian, ',');
    const std::string semicolons = comma.Csv();
    EXPECT_EQ(semicolons.substr(3, semicolons.find("\r\n") + 2 - 3),
              "Угол, °;У S;Высота у S, м;Над землёй, м;Ниже H, м;Время до S, с;Высота вершины, м;"
              "Вершина на расстоянии, м;Время полёта, с;Падает на, м\r\n");
    EXPECT_NE(semicolons.find("\r\n89;выше H у S;400,7266;400,7266;-400,7256;5,4825;"),
              std::string::npos);
    EXPECT_NE(comma.Tsv().find("\n90\tниже земли у S\t-64791,6543\t"), std::string::npos);

    // Every line has every column; a table of no rows is its header alone.
    for (const TPressTable* table : {&point, &comma}) {
        const std::string text = table->Tsv();
        std::size_t lines = 0, tabs = 0;
        for (const char c : text) {
            lines += c == '\n';
            tabs += c == '\t';
        }
        EXPECT_EQ(lines, table->Rows().size() + 1);
        EXPECT_EQ(tabs, lines * (ColumnCount - 1));
    }
    const TPressTable none(Pressed("20", "30", "0"), TLanguage::English, '.');
    EXPECT_EQ(none.Tsv(), header);
}

} // namespace
} // namespace trajectory::explain
