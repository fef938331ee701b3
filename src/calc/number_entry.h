// SPDX-License-Identifier: MIT
// Number entry: turns the text of an edit box into an extended value under the user's regional
// number format.
//
// Which texts are numbers, in the order the rules are applied:
//   1. a text containing the thousands separator (when it differs from the decimal one) is not;
//   2. with a decimal separator other than ".", a text containing "." is not;
//   3. the first decimal separator stands for "."; later ones stay and make the text invalid;
//   4. bytes 0 to 32 are trimmed from both ends (never from inside, never bytes of 128 and up);
//   5. 256 bytes or more left is not a number;
//   6. the form is [+|-] digits [. digits] [(e|E) [+|-] digits], with at least one mantissa digit,
//      and an exponent marker needs a digit after it; the exponent is read in full;
//   7. the value is the mantissa times ten to the power P (the exponent less the number of
//      fraction digits); for |P| above 4930 a factor of 1e4930 is applied first and then one
//      for the rest, so the value overflows when it leaves the extended range and whenever
//      |P| is 9863 or more (the rest's factor then leaves the range), whatever the mantissa;
//   8. bytes left after the number make it invalid; this is checked after step 7, so an
//      overflow is reported even for such a text.
#pragma once

#include "extended.h"

#include <string>
#include <string_view>

namespace trajectory {

// The two one-byte separators of the regional number format. The zero byte stands for a symbol
// that the regional settings give as empty; it matches nothing in a text.
struct TFormatSettings {
    char DecimalSeparator = '.';
    char ThousandSeparator = ',';

    friend bool operator==(const TFormatSettings&, const TFormatSettings&) = default;
};

// The settings that StrToFloat uses. They start as "." and "," and are replaced once at
// start-up by ReadRegionalFormat(); nothing changes them afterwards.
extern TFormatSettings FormatSettings;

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

// Converts text under the given settings. Returns false when the text is not a number; throws
// EOverflow when the value or a power of ten leaves the extended range.
bool TextToFloat(std::string_view text, Extended& value, const TFormatSettings& settings);

// As TextToFloat, but a text that is not a number raises EConvertError with the message
//   "<text>" is an invalid float
// quoting the text exactly as given (not trimmed).
Extended StrToFloat(std::string_view text, const TFormatSettings& settings);
Extended StrToFloat(std::string_view text);

} // namespace trajectory
