// SPDX-License-Identifier: MIT
// The regional format in a browser: the decimal and grouping symbols of the browser's languages
// (navigator.languages, most preferred first), as Intl.NumberFormat writes a number in them.
// Under Node, which has no navigator, Intl's own default locale serves.
#include "RegionalFormat.h"

#include <emscripten/val.h>

#include <string>

namespace trajectory {

TFormatSettings ReadRegionalFormat() {
    using emscripten::val;
    // A browser lists only well-formed language tags, which Intl takes; the catch is for the
    // C++ side (memory).
    try {
        const val navigator = val::global("navigator");
        const val languages = navigator.isUndefined() ? val::undefined() : navigator["languages"];
        const val format = val::global("Intl")["NumberFormat"].new_(languages);
        // A number with both symbols in it, read back part by part.
        const val parts = format.call<val>("formatToParts", 1234567.5);
        std::string decimal, grouping;
        bool haveDecimal = false, haveGrouping = false;
        const int count = parts["length"].as<int>();
        for (int i = 0; i < count; ++i) {
            const std::string type = parts[i]["type"].as<std::string>();
            if (type == "decimal" && !haveDecimal) {
                decimal = parts[i]["value"].as<std::string>();
                haveDecimal = true;
            } else if (type == "group" && !haveGrouping) {
                grouping = parts[i]["value"].as<std::string>();
                haveGrouping = true;
            }
        }
        if (!haveDecimal) {
            return {};
        }
        // A language that groups no digits gives no symbol: the zero byte, which matches nothing.
        return FormatSettingsFromSymbols(decimal, grouping);
    } catch (...) {
        return {};
    }
}

} // namespace trajectory
