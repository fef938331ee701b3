// SPDX-License-Identifier: MIT
// The regional format from the user's settings in Windows.
#include "RegionalFormat.h"

#include <windows.h>

#include <string>

namespace trajectory {
namespace {

// One symbol as Windows gives it (at most four characters), in UTF-8 for the same reduction as
// elsewhere: an ASCII first character is the byte that every 8-bit code page spells it with. A
// symbol that cannot be read or converted counts as a failed query.
bool LocaleSymbol(LCTYPE type, std::string& out) {
    wchar_t wide[16] = {};
    if (GetLocaleInfoW(LOCALE_USER_DEFAULT, type, wide, 16) == 0) {
        return false;
    }
    char utf8[64] = {};
    if (WideCharToMultiByte(CP_UTF8, 0, wide, -1, utf8, static_cast<int>(sizeof utf8), nullptr,
                            nullptr) == 0) {
        return false;
    }
    out = utf8;
    return true;
}

} // namespace

TFormatSettings ReadRegionalFormat() {
    std::string decimal, grouping;
    if (!LocaleSymbol(LOCALE_SDECIMAL, decimal) || !LocaleSymbol(LOCALE_STHOUSAND, grouping)) {
        return {};
    }
    return FormatSettingsFromSymbols(decimal, grouping);
}

} // namespace trajectory
