// SPDX-License-Identifier: MIT
#include "RegionalFormat.h"

namespace trajectory {

TFormatSettings FormatSettingsFromSymbols(std::string_view decimal, std::string_view grouping) {
    const auto reduce = [](std::string_view symbol, char outsideAscii) {
        if (symbol.empty()) {
            return '\0';
        }
        // Where char is signed, a lead byte such as 0xE2 is negative, so without the cast it would
        // pass as ASCII.
        return static_cast<unsigned char>(symbol.front()) < 0x80 ? symbol.front() : outsideAscii;
    };
    return {reduce(decimal, '.'), reduce(grouping, '\0')};
}

} // namespace trajectory
