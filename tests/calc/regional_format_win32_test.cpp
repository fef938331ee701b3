// SPDX-License-Identifier: MIT
// Reading the regional format on Windows.
#include "NumberEntry.h"
#include "RegionalFormat.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <exception>
#include <string>

namespace trajectory {
namespace {

// On Windows the format comes from GetLocaleInfoW. Wine sets a program's user locale from the Unix
// locale it starts under, so tests/CMakeLists.txt runs this test under each locale of the table,
// and it checks the row of the LC_ALL it was started with.
TEST(RegionalFormat, ReadsTheUsersLocaleThroughGetLocaleInfo) {
    struct Case {
        const char* locale;
        TFormatSettings expected;
    } cases[] = {
        {"en_US.UTF-8", {'.', ','}},
        {"de_DE.UTF-8", {',', '.'}},
        {"fr_FR.UTF-8", {',', '\0'}}, // grouping U+202F, outside ASCII
        {"ru_RU.UTF-8", {',', '\0'}}, // grouping U+00A0, outside ASCII
    };
    const char* const lcAll = std::getenv("LC_ALL");
    const std::string locale = lcAll ? lcAll : "";
    for (const auto& c : cases) {
        if (locale == c.locale) {
            const TFormatSettings settings = ReadRegionalFormat();
            EXPECT_EQ(settings, c.expected);
            if (c.expected.DecimalSeparator == ',') {
                EXPECT_EQ(StrToFloat(" 9,81 ", settings), 9.81L);
                EXPECT_THROW(StrToFloat("9.81", settings), std::exception);
            }
            return;
        }
    }
    GTEST_SKIP() << "no expected format for LC_ALL=" << locale;
}

TEST(RegionalFormat, LeavesTheProcessLocaleAlone) {
    const std::string before = std::setlocale(LC_ALL, nullptr);
    ReadRegionalFormat();
    EXPECT_EQ(std::setlocale(LC_ALL, nullptr), before);
    EXPECT_STREQ(std::localeconv()->decimal_point, ".");
}

} // namespace
} // namespace trajectory
