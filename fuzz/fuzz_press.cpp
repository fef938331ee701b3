// SPDX-License-Identifier: MIT
// A whole press: three field texts and the result text it starts from. It either appends
// ascending angles from 1 to 90, each after one blank, or stops with one of the program's errors;
// the text it was given always stays in front.
#include "AngleScan.h"
#include "Errors.h"
#include "fuzz_input.h"
#include "NumberEntry.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzz::Input input = fuzz::Read(data, size);
    const auto field = [&](std::size_t i) {
        return i < input.texts.size() ? input.texts[i] : std::string_view();
    };
    trajectory::FormatSettings = input.format;
    const std::string before(field(3).empty() ? std::string_view("label8") : field(3));
    std::string text = before;
    try {
        trajectory::AngleScan(field(0), field(1), field(2), text);
    } catch (const trajectory::Exception&) {
        // one of the four kinds; anything else escapes and is reported as a crash
    }
    if (text.compare(0, before.size(), before) != 0) {
        fuzz::Fail("the press changed the text it was given");
    }
    int last = 0;
    for (std::size_t i = before.size(); i < text.size();) {
        if (text[i] != ' ') {
            fuzz::Fail("an angle does not follow one blank");
        }
        int angle = 0;
        std::size_t digits = 0;
        for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++digits) {
            angle = angle * 10 + (text[i] - '0');
        }
        if (digits == 0 || digits > 2 || angle <= last || angle > 90 ||
            (digits == 2 && angle < 10)) {
            fuzz::Fail("the angles are not ascending whole degrees from 1 to 90");
        }
        last = angle;
    }
    return 0;
}
