// SPDX-License-Identifier: MIT
// Text in the picture's markup: any text made fit for XML, and a text cut into lines of so many
// characters for the room it has. Plain C++.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace trajectory::picture {

// Text for the markup: the five characters that XML reserves escaped, and each character that
// XML cannot hold at all as U+FFFD: the control characters (a zero among them), U+FFFE and
// U+FFFF, and every byte that does not begin a well-formed UTF-8 sequence (a surrogate's own
// encoding among them), so that the markup is well formed whatever a field held.
std::string XmlEscaped(std::string_view text);

// A text cut into lines of at most `most` characters, at its spaces where it has them (each
// line but the last keeps its space at its end, so that the lines read as the text), and
// between characters where a word is longer than a line.
std::vector<std::string_view> WrappedLines(std::string_view text, std::size_t most);

} // namespace trajectory::picture
