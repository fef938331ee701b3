// SPDX-License-Identifier: MIT
#include "PictureText.h"

#include "Unicode.h"

#include <algorithm>

namespace trajectory::picture {

std::string XmlEscaped(std::string_view text) {
    constexpr std::string_view Replacement = "\xEF\xBF\xBD";
    std::string escaped;
    escaped.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = Utf8SequenceLength(text.substr(i));
        // A length of 0 means that no well-formed sequence begins here. Taking one byte all the
        // same keeps the loop moving, and that byte becomes one replacement character.
        const std::string_view character = text.substr(i, std::max<std::size_t>(length, 1));
        i += character.size();
        // The cast matters where char is signed: a lead byte above 0x7F would otherwise be
        // negative and pass for a control character.
        if (length == 0 || static_cast<unsigned char>(character[0]) < 0x20 ||
            character == "\xEF\xBF\xBE" || character == "\xEF\xBF\xBF") {
            escaped += Replacement;
            continue;
        }
        switch (character[0]) {
        case '&':
            escaped += "&amp;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        case '"':
            escaped += "&quot;";
            break;
        case '\'':
            escaped += "&#39;";
            break;
        default:
            escaped += character;
        }
    }
    return escaped;
}

// The lines are views into the caller's text, which must outlive them. `most` must be at least 1,
// or no pass would take a byte and the loop would not end.
std::vector<std::string_view> WrappedLines(std::string_view text, std::size_t most) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        std::size_t end = 0;        // the bytes of the first `most` characters
        std::size_t afterSpace = 0; // the bytes up to and with the last space among them
        for (std::size_t count = 0; end < text.size() && count < most; ++count) {
            end += std::max<std::size_t>(Utf8SequenceLength(text.substr(end)), 1);
            if (text[end - 1] == ' ') {
                afterSpace = end;
            }
        }
        // A remainder that fits stays whole, spaces and all. With `most` 4, "ab cd ef" first
        // reaches "ab c" and falls back to "ab ", then gives "cd " and "ef".
        if (end < text.size() && afterSpace > 0) {
            end = afterSpace;
        }
        lines.push_back(text.substr(0, end));
        text.remove_prefix(end);
    }
    return lines;
}

} // namespace trajectory::picture
