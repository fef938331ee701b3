// SPDX-License-Identifier: MIT
// Reading the regional format in a browser.
#include "NumberEntry.h"
#include "RegionalFormat.h"

#include <emscripten/val.h>
#include <gtest/gtest.h>

#include <clocale>
#include <exception>
#include <initializer_list>
#include <string>

namespace trajectory {
namespace {

// In a browser the format comes from navigator.languages through Intl.NumberFormat; under Node
// the test gives the program a navigator of its own.
class RegionalFormat : public ::testing::Test {
protected:
    // Undefined languages make navigator itself undefined, so the next test does not see this
    // one's list.
    void TearDown() override { SetLanguages(emscripten::val::undefined()); }
    // Replaces globalThis.navigator as a whole through Object.defineProperty. A plain assignment
    // would not do where the host defines navigator as an accessor without a setter.
    static void SetLanguages(const emscripten::val& languages) {
        using emscripten::val;
        val navigator = val::object();
        navigator.set("languages", languages);
        val property = val::object();
        property.set("value", languages.isUndefined() ? val::undefined() : navigator);
        // Needed for repeated calls: each one redefines the property as configurable, and
        // JavaScript throws a TypeError when that is asked of a property that is not.
        property.set("configurable", true);
        property.set("writable", true);
        val::global("Object").call<void>("defineProperty", val::global("globalThis"),
                                         std::string("navigator"), property);
    }
    // Builds a JavaScript array in the order given, since the order is the user's preference, and
    // installs it before reading.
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
    // Read again after fr-FR, so the result has to follow the navigator now in place.
    const TFormatSettings russian = ReadUnder({"ru-RU"});
    EXPECT_EQ(StrToFloat(" 9,81 ", russian), 9.81L);
    EXPECT_THROW(StrToFloat("9.81", russian), std::exception);
}

TEST_F(RegionalFormat, LeavesTheProcessLocaleAlone) {
    // Kept as a copy, because the pointer setlocale returns may not outlive the next call to it.
    const std::string before = std::setlocale(LC_ALL, nullptr);
    ReadUnder({"de-DE"});
    EXPECT_EQ(std::setlocale(LC_ALL, nullptr), before);
    EXPECT_STREQ(std::localeconv()->decimal_point, ".");
}

} // namespace
} // namespace trajectory
