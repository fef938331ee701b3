// SPDX-License-Identifier: MIT
// Number entry: every text is a value, not a number, or an overflow, and nothing else happens;
// the wrappers that raise the calculation's errors say the same.
#include "Errors.h"
#include "fuzz_input.h"
#include "NumberEntry.h"

#include <cmath>
#include <string>

namespace {

using trajectory::TNumberOutcome;
using trajectory::TNumberReading;

bool Same(trajectory::Extended a, trajectory::Extended b) {
    return a == b && std::signbit(a) == std::signbit(b);
}

// TextToFloat and StrToFloat turn the reading into a value, false or an error, never another.
void CheckWrappers(std::string_view text, const trajectory::TFormatSettings& format,
                   const TNumberReading& reading) {
    trajectory::Extended value = -1;
    try {
        const bool converted = trajectory::TextToFloat(text, value, format);
        if (converted != (reading.Outcome == TNumberOutcome::Value) ||
            !Same(value, converted ? reading.Value : -1)) {
            fuzz::Fail("TextToFloat disagrees with ReadFloat");
        }
    } catch (const trajectory::EOverflow&) {
        if (reading.Outcome != TNumberOutcome::Overflow || value != -1) {
            fuzz::Fail("TextToFloat overflows where ReadFloat does not");
        }
    }
    try {
        if (!Same(trajectory::StrToFloat(text, format), reading.Value) ||
            reading.Outcome != TNumberOutcome::Value) {
            fuzz::Fail("StrToFloat disagrees with ReadFloat");
        }
    } catch (const trajectory::EConvertError& e) {
        if (reading.Outcome != TNumberOutcome::Invalid) {
            fuzz::Fail("StrToFloat refused what ReadFloat accepted");
        }
        if (e.Message() != "\"" + std::string(text) + "\" is an invalid float") {
            fuzz::Fail("the message does not quote the text byte for byte");
        }
    } catch (const trajectory::EOverflow&) {
        if (reading.Outcome != TNumberOutcome::Overflow) {
            fuzz::Fail("StrToFloat overflows where ReadFloat does not");
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzz::Input input = fuzz::Read(data, size);
    const std::string_view text = input.texts.front();
    const TNumberReading reading = trajectory::ReadFloat(text, input.format);

    if (reading.Outcome == TNumberOutcome::Value && !std::isfinite(reading.Value)) {
        fuzz::Fail("a converted value is not finite");
    }
    if (reading.Outcome != TNumberOutcome::Value && !Same(reading.Value, 0)) {
        fuzz::Fail("a text that is no value reads as one");
    }
    CheckWrappers(text, input.format, reading);
    // Blanks around a text change nothing, unless the blank is the grouping symbol.
    if (input.format.ThousandSeparator != ' ' && reading.Outcome != TNumberOutcome::Invalid) {
        const std::string around = "  " + std::string(text) + " \t";
        const TNumberReading padded = trajectory::ReadFloat(around, input.format);
        if (padded.Outcome != reading.Outcome || !Same(padded.Value, reading.Value)) {
            fuzz::Fail("blanks around the text changed its value");
        }
    }
    return 0;
}
