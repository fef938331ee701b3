// SPDX-License-Identifier: MIT
// Reading the regional format from the environment's locale.
#include "RegionalFormat.h"
#include "regional_format_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <utility>

namespace trajectory {
namespace {

// Sets or removes LC_ALL, LC_NUMERIC and LANG together before reading the format, so each check
// fixes the whole choice of locale whatever the previous call left. The shared cases select their
// format through LC_ALL alone, while the tests here also set the variables against one another.
// TearDown removes all three, so a later test starts without them.
TFormatSettings ReadUnder(const char* lcAll, const char* lcNumeric, const char* lang) {
    for (auto [name, value] : {std::pair{"LC_ALL", lcAll}, std::pair{"LC_NUMERIC", lcNumeric},
                               std::pair{"LANG", lang}}) {
        if (value) {
            // The last argument replaces a value already set; with 0 the locale of the previous
            // call would stay.
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    return ReadRegionalFormat();
}

} // namespace

std::optional<TFormatSettings> RegionalFormat::ReadSelected(const TRegionalCase& regional) {
    return ReadUnder(regional.Locale, nullptr, nullptr);
}

void RegionalFormat::TearDown() {
    unsetenv("LC_ALL");
    unsetenv("LC_NUMERIC");
    unsetenv("LANG");
}

namespace {

TEST_F(RegionalFormat, ReadsTheUsersLocale) {
    EXPECT_EQ(ReadUnder("de_DE.UTF-8", nullptr, nullptr), (TFormatSettings{',', '.'}));
    EXPECT_EQ(ReadUnder(nullptr, "de_DE.UTF-8", "en_US.UTF-8"), (TFormatSettings{',', '.'}));
    EXPECT_EQ(ReadUnder(nullptr, nullptr, "en_US.UTF-8"), (TFormatSettings{'.', ','}));
    // LC_ALL outranks LC_NUMERIC, so the German setting has no effect here.
    EXPECT_EQ(ReadUnder("en_US.UTF-8", "de_DE.UTF-8", nullptr), (TFormatSettings{'.', ','}));
    EXPECT_EQ(ReadUnder(nullptr, nullptr, nullptr), (TFormatSettings{'.', '\0'})); // C locale
}

TEST_F(RegionalFormat, UnknownLocaleFallsBackToDefaults) {
    EXPECT_EQ(ReadUnder("xx_YY.UTF-8", nullptr, nullptr), (TFormatSettings{'.', ','}));
}

} // namespace
} // namespace trajectory
