// SPDX-License-Identifier: MIT
// The picture of a press: the paths of the angles that it appended, through the gap at distance
// S between heights 0 and H, with the nearest angles on either side of each run that did not
// pass, drawn as SVG markup from the calculation's own path heights (TPath). Plain C++: the page
// puts the markup into its DOM and hands the pointer's place back here.
#pragma once

#include "AngleScan.h"
#include "Press.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace trajectory::web {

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

struct TPoint {
    double X, Y;
};

// A path as drawn, in the picture's pixels from its top-left corner, from the launch on.
struct TDrawnPath {
    std::int32_t Angle;
    bool Passes; // appended by the press; false: a neighbour of a run that did not
    std::vector<TPoint>
        Points;       // x increasing; one of them at the gap's distance where it reaches S
    std::string Name; // what pointing at it shows: angle, height at S, where it lands
};

class TPicture {
public:
    // The press drawn on width x height pixels; decimal: the regional decimal symbol.
    TPicture(const TPressFound& press, double width, double height, char decimal);

    // An <svg> element, complete in itself (it can be saved as a file as it stands).
    const std::string& Svg() const noexcept { return Svg_; }
    // One line in words: how many angles pass, which, at which distance, below which height,
    // and where and why the press stopped.
    const std::string& Caption() const noexcept { return Caption_; }
    const std::vector<TDrawnPath>& Paths() const noexcept { return Paths_; }

    // The drawn path nearest to a point, at most `within` pixels above or below it, as an index
    // into Paths(); -1 where there is none.
    int PathNear(TPoint point, double within) const;

private:
    std::string Svg_;
    std::string Caption_;
    std::vector<TDrawnPath> Paths_;
};

// The SVG id of an angle's path ("Path24").
std::string PathId(std::int32_t angle);

} // namespace trajectory::web
