// SPDX-License-Identifier: MIT
// The contract of the two wrappers that raise the calculation's errors, checked against
// ReadFloat's reading of the same text: by the unit test for its table of texts and by the fuzz
// target for any text.
#pragma once

#include "Errors.h"
#include "NumberEntry.h"

#include <cmath>
#include <string>
#include <string_view>

namespace trajectory {

// What breaks the contract for a text whose reading is known, or "" when nothing does:
// TextToFloat gives the same value, or false leaving the value alone, or raises EOverflow
// leaving it alone; StrToFloat gives the same value, or raises EConvertError quoting the text
// byte for byte, or EOverflow. Values are the same with their sign.
inline std::string WrapperDisagreement(std::string_view text, const TFormatSettings& format,
                                       const TNumberReading& reading) {
    const auto same = [](Extended a, Extended b) {
        return a == b && std::signbit(a) == std::signbit(b);
    };
    const TNumberOutcome outcome = reading.Outcome;
    Extended value = -1;
    try {
        const bool converted = TextToFloat(text, value, format);
        if (outcome == TNumberOutcome::Overflow) {
            return "TextToFloat does not overflow where ReadFloat does";
        }
        if (converted != (outcome == TNumberOutcome::Value)) {
            return converted ? "TextToFloat accepted what ReadFloat refused"
                             : "TextToFloat refused what ReadFloat accepted";
        }
        if (!same(value, converted ? reading.Value : -1)) {
            return converted ? "TextToFloat disagrees with ReadFloat on the value"
                             : "a failed TextToFloat changed the value";
        }
    } catch (const EOverflow&) {
        if (outcome != TNumberOutcome::Overflow) {
            return "TextToFloat overflows where ReadFloat does not";
        }
        if (value != -1) {
            return "an overflowing TextToFloat changed the value";
        }
    }
    try {
        const Extended converted = StrToFloat(text, format);
        if (outcome != TNumberOutcome::Value) {
            return "StrToFloat accepted what ReadFloat refused";
        }
        if (!same(converted, reading.Value)) {
            return "StrToFloat disagrees with ReadFloat on the value";
        }
    } catch (const EConvertError& e) {
        if (outcome != TNumberOutcome::Invalid) {
            return "StrToFloat refused as invalid what ReadFloat did not";
        }
        if (e.Message() != "\"" + std::string(text) + "\" is an invalid float") {
            return "StrToFloat's message does not quote the text byte for byte";
        }
    } catch (const EOverflow&) {
        if (outcome != TNumberOutcome::Overflow) {
            return "StrToFloat overflows where ReadFloat does not";
        }
    }
    return "";
}

} // namespace trajectory
