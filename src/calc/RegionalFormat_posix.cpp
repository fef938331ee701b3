// SPDX-License-Identifier: MIT
// The regional format from the environment's locale, through a private locale object.
#include "RegionalFormat.h"

#include <langinfo.h>
#include <locale.h>

#include <string>

namespace trajectory {

TFormatSettings ReadRegionalFormat() {
    // A private locale object: the process-wide locale that setlocale() governs stays as it is.
    locale_t numeric = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(nullptr));
    if (numeric == static_cast<locale_t>(nullptr)) {
        return {};
    }
    const std::string decimal = nl_langinfo_l(RADIXCHAR, numeric);
    const std::string grouping = nl_langinfo_l(THOUSEP, numeric);
    freelocale(numeric);
    return FormatSettingsFromSymbols(decimal, grouping);
}

} // namespace trajectory
