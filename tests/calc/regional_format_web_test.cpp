// SPDX-License-Identifier: MIT
// Reading the regional format in a browser.
#include "RegionalFormat.h"
#include "regional_format_fixture.h"

#include <emscripten/val.h>
#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <string>

namespace trajectory {
namespace {

// In a browser the format comes from navigator.languages through Intl.NumberFormat; under Node
// the test gives the program a navigator of its own.
void SetLanguages(const emscripten::val& languages) {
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

TFormatSettings ReadUnder(std::initializer_list<const char*> languages) {
    emscripten::val list = emscripten::val::array();
    for (const char* language : languages) {
        list.call<void>("push", std::string(language));
    }
    SetLanguages(list);
    return ReadRegionalFormat();
}

} // namespace

std::optional<TFormatSettings> RegionalFormat::ReadSelected(const TRegionalCase& regional) {
    return ReadUnder({regional.Language});
}

void RegionalFormat::TearDown() {
    SetLanguages(emscripten::val::undefined());
}

namespace {

TEST_F(RegionalFormat, TheFirstOfTheBrowsersLanguagesDecides) {
    EXPECT_EQ(ReadUnder({"en-US", "de-DE"}), (TFormatSettings{'.', ','}));
    EXPECT_EQ(ReadUnder({"de-DE", "en-US"}), (TFormatSettings{',', '.'}));
}

} // namespace
} // namespace trajectory
