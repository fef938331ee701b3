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

#include "Errors.h"
#include "Extended.h"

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
// start-up by ReadRegionalFormat() (RegionalFormat.h); nothing changes them afterwards.
extern TFormatSettings FormatSettings;

// What a text is under a number format, as ReadFloat finds it.
enum class TNumberOutcome {
    Value,    // a number, in Value
    Invalid,  // not a number (rules 1 to 6 and 8)
    Overflow, // the value or a power of ten leaves the extended range (rule 7)
};

struct TNumberReading {
    TNumberOutcome Outcome = TNumberOutcome::Invalid;
    Extended Value = 0; // 0 unless Outcome is Value
};

// Reads text under the given settings. Never throws: every text has exactly one outcome.
TNumberReading ReadFloat(std::string_view text, const TFormatSettings& settings) noexcept;

// ReadFloat with its outcomes as the calculation reports them: returns false when the text is not
// a number, leaving value as it was; throws EOverflow when the value or a power of ten leaves
// the extended range.
bool TextToFloat(std::string_view text, Extended& value, const TFormatSettings& settings);

// As TextToFloat, but a text that is not a number raises EConvertError with the message
//   "<text>" is an invalid float
// quoting the text exactly as given (not trimmed); the fault of either error names the field
// whose text it is, where given.
Extended StrToFloat(std::string_view text, const TFormatSettings& settings,
                    TField field = TField::None);
Extended StrToFloat(std::string_view text, TField field = TField::None);

} // namespace trajectory
