// SPDX-License-Identifier: MIT
// The picture's axes: numbers as a person reads them (four significant digits at most, an
// exponent form for large and small magnitudes), ticks at steps of 1, 2 or 5 times a power of
// ten, and which of several labels to draw where they would overlap. Plain C++.
#pragma once

#include "Extended.h"

#include <cstddef>
#include <string>
#include <vector>

namespace trajectory::picture {

// A number as the picture writes it, with the regional decimal symbol: at most four significant
// digits, and from 1e5 up or below 1e-3 in the form "1.5×10³⁰⁷"; a minus sign is U+2212.
std::string NumberText(Extended value, char decimal);

struct TTick {
    Extended Value;
    std::string Text;
};

// The ticks of an axis from low to high: multiples of a step of 1, 2 or 5 times a power of ten,
// the smallest such step that gives at most `most` ticks (and at least 2 where the range has
// room), each with its text (as NumberText writes it, the exponent form for the step's powers
// of ten from 1e5 up or below 1e-3).
std::vector<TTick> AxisTicks(Extended low, Extended high, int most, char decimal);

struct TBox {
    double Left, Top, Width, Height;
};

// Which labels to draw: in the order of priority, each label that overlaps none kept before it.
std::vector<bool> ThinLabels(const std::vector<TBox>& boxes,
                             const std::vector<std::size_t>& priority);

} // namespace trajectory::picture
