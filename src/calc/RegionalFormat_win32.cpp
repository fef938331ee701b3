// SPDX-License-Identifier: MIT
// The regional format from the user's settings in Windows.
#include "RegionalFormat.h"

#include <windows.h>

#include <string>

namespace trajectory {
namespace {

// One symbol as Windows gives it (at most four characters), as much of it as the reduction
// reads: nothing for an empty symbol, else its first character, which, in ASCII, is the byte
// that UTF-8 and every 8-bit code page spell it with; a first character outside ASCII is passed
// as a byte outside ASCII (no text is decoded here). A symbol that cannot be read counts as a
// failed query.
bool LocaleSymbol(LCTYPE type, std::string& out) {
    wchar_t wide[16] = {};
    if (GetLocaleInfoW(LOCALE_USER_DEFAULT, type, wide, 16) == 0) {
        return false;
    }
    out.clear();
    if (wide[0] != L'\0') {
        out += wide[0] < 0x80 ? static_cast<char>(wide[0]) : '\x80';
    }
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
