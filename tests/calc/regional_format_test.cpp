// SPDX-License-Identifier: MIT
// The reduction of the locale's symbols, the same on every platform; reading them is tested in
// regional_format_<platform>_test.cpp.
#include "RegionalFormat.h"

#include <gtest/gtest.h>

#include <string>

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

} // namespace
} // namespace trajectory
