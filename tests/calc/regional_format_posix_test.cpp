// SPDX-License-Identifier: MIT
// Reading the regional format from the environment's locale.
#include "NumberEntry.h"
#include "RegionalFormat.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <exception>
#include <string>
#include <utility>

namespace trajectory {
namespace {

// Runs ReadRegionalFormat under chosen values of three locale variables and compares the decimal
// and grouping bytes it returns. The tests go through ReadUnder, which sets or clears all three
// variables before it reads, so nothing inherited from the shell or left by an earlier call
// decides the result. TearDown clears them again because the environment belongs to the whole
// process and would reach the next test.
class RegionalFormat : public ::testing::Test {
protected:
    void TearDown() override {
        unsetenv("LC_ALL");
        unsetenv("LC_NUMERIC");
        unsetenv("LANG");
    }
    // A null argument means the variable is absent, which is not the same as set to an empty
    // string.
    static TFormatSettings ReadUnder(const char* lcAll, const char* lcNumeric, const char* lang) {
        for (auto [name, value] : {std::pair{"LC_ALL", lcAll}, std::pair{"LC_NUMERIC", lcNumeric},
                                   std::pair{"LANG", lang}}) {
            if (value) {
                setenv(name, value, 1);
            } else {
                unsetenv(name);
            }
        }
        return ReadRegionalFormat();
    }
};

TEST_F(RegionalFormat, ReadsTheUsersLocale) {
    EXPECT_EQ(ReadUnder("de_DE.UTF-8", nullptr, nullptr), (TFormatSettings{',', '.'}));
    // LC_NUMERIC outranks LANG: the German comma is expected although LANG names en_US.
    EXPECT_EQ(ReadUnder(nullptr, "de_DE.UTF-8", "en_US.UTF-8"), (TFormatSettings{',', '.'}));
    EXPECT_EQ(ReadUnder(nullptr, nullptr, "en_US.UTF-8"), (TFormatSettings{'.', ','}));
    // LC_ALL outranks LC_NUMERIC, so here the German value must lose.
    EXPECT_EQ(ReadUnder("en_US.UTF-8", "de_DE.UTF-8", nullptr), (TFormatSettings{'.', ','}));
    EXPECT_EQ(ReadUnder(nullptr, nullptr, nullptr), (TFormatSettings{'.', '\0'})); // C locale
}

// fr_FR and ru_RU group digits with U+202F: the comma still works as the decimal separator and
// numbers with blanks around them are still read.
TEST_F(RegionalFormat, NonAsciiGroupingLeavesNumbersReadable) {
    for (const char* locale : {"fr_FR.UTF-8", "ru_RU.UTF-8"}) {
        SCOPED_TRACE(locale);
        const TFormatSettings settings = ReadUnder(locale, nullptr, nullptr);
        EXPECT_EQ(settings, (TFormatSettings{',', '\0'}));
        EXPECT_EQ(StrToFloat(" 9,81 ", settings), 9.81L);
        EXPECT_THROW(StrToFloat("9.81", settings), std::exception);
        EXPECT_THROW(StrToFloat("1\u202F000", settings), std::exception);
    }
}

TEST_F(RegionalFormat, UnknownLocaleFallsBackToDefaults) {
    // Not the C locale's result: a name that cannot be resolved gives a comma for grouping, where
    // no locale at all gives '\0'.
    EXPECT_EQ(ReadUnder("xx_YY.UTF-8", nullptr, nullptr), (TFormatSettings{'.', ','}));
}

TEST_F(RegionalFormat, LeavesTheProcessLocaleAlone) {
    // Copied into a string, since a later setlocale call may overwrite the buffer it returned.
    const std::string before = std::setlocale(LC_ALL, nullptr);
    ReadUnder("de_DE.UTF-8", nullptr, nullptr);
    EXPECT_EQ(std::setlocale(LC_ALL, nullptr), before);
    EXPECT_STREQ(std::localeconv()->decimal_point, ".");
}

} // namespace
} // namespace trajectory
