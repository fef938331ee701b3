// SPDX-License-Identifier: MIT
// The user's regional number format, as the system gives it, reduced to the two bytes that
// number entry reads. The reduction is shared; the reading is one file per platform
// (RegionalFormat_<platform>.cpp), chosen by the build.
#pragma once

#include "NumberEntry.h"

#include <string_view>

namespace trajectory {

// Reduces the locale's decimal and digit-grouping symbols (UTF-8) to one byte each:
//   - an empty symbol gives the zero byte;
//   - a symbol that starts with an ASCII character gives that byte;
//   - a symbol that starts outside ASCII cannot be typed as one byte of a number, since a number
//     is ASCII only and the edit boxes hold UTF-8. A decimal symbol outside ASCII (for instance
//     U+066B in fa_IR) gives ".", so that the user can still type a fraction; a grouping
//     symbol outside ASCII (U+202F in glibc's fr_FR and ru_RU, U+00A0 elsewhere) gives the zero
//     byte, so that a number with blanks around it, or with the decimal comma, is still read.
TFormatSettings FormatSettingsFromSymbols(std::string_view decimal, std::string_view grouping);

// The user's regional number format: the LC_NUMERIC category of the environment's locale
// (LC_ALL, then LC_NUMERIC, then LANG); on Windows the user's decimal and thousands symbols as
// GetLocaleInfoW gives them. Both are reduced by FormatSettingsFromSymbols. The process-wide C
// locale is not touched. When the locale cannot be loaded or queried the defaults "." and ","
// apply.
TFormatSettings ReadRegionalFormat();

} // namespace trajectory
