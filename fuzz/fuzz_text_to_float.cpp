// SPDX-License-Identifier: MIT
// Number entry: every text is a value, not a number, or an overflow, and nothing else happens;
// the wrappers that raise the calculation's errors say the same.
#include "NumberEntry.h"
#include "fuzz_input.h"
#include "wrapper_contract.h"

#include <cmath>
#include <string>

namespace {

using trajectory::TNumberOutcome;
using trajectory::TNumberReading;

bool Same(trajectory::Extended a, trajectory::Extended b) {
    return a == b && std::signbit(a) == std::signbit(b);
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
    if (const std::string broken = trajectory::WrapperDisagreement(text, input.format, reading);
        !broken.empty()) {
        fuzz::Fail(broken.c_str());
    }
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
