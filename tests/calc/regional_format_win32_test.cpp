// SPDX-License-Identifier: MIT
// Reading the regional format on Windows, through GetLocaleInfoW.
#include "RegionalFormat.h"
#include "regional_format_fixture.h"

#include <cstdlib>
#include <optional>
#include <string_view>

namespace trajectory {

// Wine sets a program's user locale from the Unix locale it starts under and keeps it: a process
// selects only the format of its own LC_ALL, and tests/CMakeLists.txt runs these tests under each
// locale of the shared cases.
std::optional<TFormatSettings> RegionalFormat::ReadSelected(const TRegionalCase& regional) {
    const char* const lcAll = std::getenv("LC_ALL");
    if (lcAll == nullptr || std::string_view(lcAll) != regional.Locale) {
        return std::nullopt;
    }
    return ReadRegionalFormat();
}

void RegionalFormat::TearDown() {}

} // namespace trajectory
