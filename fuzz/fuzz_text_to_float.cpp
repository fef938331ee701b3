// SPDX-License-Identifier: MIT
// Number entry: every text is a value, not a number, or an overflow, and nothing else happens.
#include "errors.h"
#include "fuzz_input.h"
#include "number_entry.h"

#include <cmath>
#include <string>

namespace {

enum class Outcome { Value, Invalid, Overflow };

Outcome Convert(std::string_view text, const trajectory::TFormatSettings& format,
                trajectory::Extended& value) {
    try {
        return trajectory::TextToFloat(text, value, format) ? Outcome::Value : Outcome::Invalid;
    } catch (const trajectory::EOverflow&) {
        return Outcome::Overflow;
    }
}

bool Same(trajectory::Extended a, trajectory::Extended b) {
    return a == b && std::signbit(a) == std::signbit(b);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzz::Input input = fuzz::Read(data, size);
    const std::string_view text = input.texts.front();
    trajectory::Extended value = 0;
    const Outcome outcome = Convert(text, input.format, value);

    if (outcome == Outcome::Value && !std::isfinite(value)) {
        fuzz::Fail("a converted value is not finite");
    }
    if (outcome == Outcome::Invalid) {
        try {
            trajectory::StrToFloat(text, input.format);
            fuzz::Fail("StrToFloat accepted what TextToFloat refused");
        } catch (const trajectory::EConvertError& e) {
            if (e.Message() != "\"" + std::string(text) + "\" is an invalid float") {
                fuzz::Fail("the message does not quote the text byte for byte");
            }
        }
    }
    // Blanks around a text change nothing, unless the blank is the grouping symbol.
    if (input.format.ThousandSeparator != ' ' && outcome != Outcome::Invalid) {
        trajectory::Extended padded = 0;
        const std::string around = "  " + std::string(text) + " \t";
        if (Convert(around, input.format, padded) != outcome ||
            (outcome == Outcome::Value && !Same(padded, value))) {
            fuzz::Fail("blanks around the text changed its value");
        }
    }
    return 0;
}
