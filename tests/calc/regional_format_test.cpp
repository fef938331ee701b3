// SPDX-License-Identifier: MIT
#include "number_entry.h"
#include "regional_format.h"

#include <gtest/gtest.h>

#if defined(__EMSCRIPTEN__)
#include <emscripten/val.h>
#endif

#include <clocale>
#include <cstdlib>
#include <initializer_list>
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

#if defined(_WIN32)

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

#elif defined(__EMSCRIPTEN__)

// In a browser the format comes from navigator.languages through Intl.NumberFormat; under Node
// the test gives the program a navigator of its own.
class RegionalFormat : public ::testing::Test {
protected:
    void TearDown() override { SetLanguages(emscripten::val::undefined()); }
    static void SetLanguages(const emscripten::val& languages) {
        using emscripten::val;
        val navigator = val::object();
        navigator.set("languages", languages);
        val property = val::object();
        property.set("value", languages.isUndefined() ? val::undefined() : navigator);
        property.set("configurable", true);
        property.set("writable", true);
        val::global("Object").call<void>("defineProperty", val::global("globalThis"),
                                         std::string("navigator"), property);
    }
    static TFormatSettings ReadUnder(std::initializer_list<const char*> languages) {
        emscripten::val list = emscripten::val::array();
        for (const char* language : languages) {
            list.call<void>("push", std::string(language));
        }
        SetLanguages(list);
        return ReadRegionalFormat();
    }
};

TEST_F(RegionalFormat, ReadsTheBrowsersLanguages) {
    EXPECT_EQ(ReadUnder({"de-DE"}), (TFormatSettings{',', '.'}));
    EXPECT_EQ(ReadUnder({"en-US", "de-DE"}), (TFormatSettings{'.', ','})); // the first one
    EXPECT_EQ(ReadUnder({"ru-RU"}), (TFormatSettings{',', '\0'}));         // grouping U+00A0
    EXPECT_EQ(ReadUnder({"fr-FR"}), (TFormatSettings{',', '\0'}));         // grouping U+202F
    const TFormatSettings russian = ReadUnder({"ru-RU"});
    EXPECT_EQ(StrToFloat(" 9,81 ", russian), 9.81L);
    EXPECT_THROW(StrToFloat("9.81", russian), std::exception);
}

TEST_F(RegionalFormat, LeavesTheProcessLocaleAlone) {
    const std::string before = std::setlocale(LC_ALL, nullptr);
    ReadUnder({"de-DE"});
    EXPECT_EQ(std::setlocale(LC_ALL, nullptr), before);
    EXPECT_STREQ(std::localeconv()->decimal_point, ".");
}

#else

class RegionalFormat : public ::testing::Test {
protected:
    void TearDown() override {
        unsetenv("LC_ALL");
        unsetenv("LC_NUMERIC");
        unsetenv("LANG");
    }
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
    EXPECT_EQ(ReadUnder(nullptr, "de_DE.UTF-8", "en_US.UTF-8"), (TFormatSettings{',', '.'}));
    EXPECT_EQ(ReadUnder(nullptr, nullptr, "en_US.UTF-8"), (TFormatSettings{'.', ','}));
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
    EXPECT_EQ(ReadUnder("xx_YY.UTF-8", nullptr, nullptr), (TFormatSettings{'.', ','}));
}

TEST_F(RegionalFormat, LeavesTheProcessLocaleAlone) {
    const std::string before = std::setlocale(LC_ALL, nullptr);
    ReadUnder("de_DE.UTF-8", nullptr, nullptr);
    EXPECT_EQ(std::setlocale(LC_ALL, nullptr), before);
    EXPECT_STREQ(std::localeconv()->decimal_point, ".");
}

#endif

} // namespace
} // namespace trajectory
