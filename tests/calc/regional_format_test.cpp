// SPDX-License-Identifier: MIT
// The regional format, the same on every platform: the reduction of the locale's symbols, and the
// formats that each platform's half of these tests selects in its own way
// (regional_format_<platform>_test.cpp), read by every platform alike.
#include "Errors.h"
#include "NumberEntry.h"
#include "RegionalFormat.h"
#include "regional_format_fixture.h"

#include <gtest/gtest.h>

#include <clocale>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace trajectory {
namespace {

TEST(FormatSettingsFromSymbols, ReducesEachSymbolToOneByte) {
    struct Case {
        const char* decimal;
        const char* grouping;
        TFormatSettings expected;
    } cases[] = {
        {".", ",", {'.', ','}},
        {",", ".", {',', '.'}},
        {",", " ", {',', ' '}},
        {".", "", {'.', '\0'}}, // no grouping symbol at all
        {"", "", {'\0', '\0'}},
        {",", "\u202F", {',', '\0'}},      // narrow no-break space
        {",", "\u00A0", {',', '\0'}},      // no-break space
        {".", "\u2019", {'.', '\0'}},      // right single quotation mark
        {"\u066B", "\u066C", {'.', '\0'}}, // Arabic decimal and thousands separators
        {".,", "'x", {'.', '\''}},         // only the first byte counts
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.decimal) + " / " + c.grouping);
        EXPECT_EQ(FormatSettingsFromSymbols(c.decimal, c.grouping), c.expected);
    }
}

// French and Russian group digits outside ASCII, with U+202F or U+00A0 as the platform has it:
// the comma still works as the decimal separator, numbers with blanks around them are still
// read, and a grouped number is none in either form.
const TRegionalCase RegionalCases[] = {
    {"en_US.UTF-8", "en-US", {'.', ','}, " 9.81 ", {"9,81", "1,000"}},
    {"de_DE.UTF-8", "de-DE", {',', '.'}, " 9,81 ", {"9.81", "1.000"}},
    {"fr_FR.UTF-8", "fr-FR", {',', '\0'}, " 9,81 ", {"9.81", "1\u202F000", "1\u00A0000"}},
    {"ru_RU.UTF-8", "ru-RU", {',', '\0'}, " 9,81 ", {"9.81", "1\u202F000", "1\u00A0000"}},
};

} // namespace

void RegionalFormat::ForEachSelected(const TCheck& check) {
    bool selected = false;
    for (const TRegionalCase& regional : RegionalCases) {
        SCOPED_TRACE(regional.Locale);
        if (const std::optional<TFormatSettings> read = ReadSelected(regional)) {
            selected = true;
            check(regional, *read);
        }
    }
    if (!selected) {
        GTEST_SKIP() << "this process can select none of the formats";
    }
}

namespace {

TEST_F(RegionalFormat, ReadsEachFormatAndTheNumbersWrittenInIt) {
    ForEachSelected([](const TRegionalCase& regional, TFormatSettings read) {
        EXPECT_EQ(read, regional.Expected);
        EXPECT_EQ(StrToFloat(regional.NineEightyOne, read), 9.81L);
        for (const std::string_view text : regional.NoNumbers) {
            EXPECT_THROW(StrToFloat(text, read), EConvertError) << text;
        }
    });
}

// Reading a format changes nothing of the process's own locale, whichever format was read.
TEST_F(RegionalFormat, LeavesTheProcessLocaleAlone) {
    const std::string before = std::setlocale(LC_ALL, nullptr);
    ForEachSelected([&before](const TRegionalCase&, TFormatSettings) {
        EXPECT_EQ(std::setlocale(LC_ALL, nullptr), before);
        EXPECT_STREQ(std::localeconv()->decimal_point, ".");
    });
}

} // namespace
} // namespace trajectory
