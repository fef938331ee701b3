// SPDX-License-Identifier: MIT
// Line breaking of a text that may be megabytes long: its lines end at each "\n".
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace trajectory {

// The text's lines, as views into it: one more than it has breaks.
std::vector<std::u16string_view> Lines(std::u16string_view text);

} // namespace trajectory
