// SPDX-License-Identifier: MIT
// What a picture is made of, as a window layer meets it: points in its pixels, the paths as
// drawn and the angles' labels. Plain C++.
#pragma once

#include "PictureAxes.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace trajectory::picture {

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

// An angle's label: which path (an index into the picture's paths or its inset's) and where it
// is drawn.
struct TLabel {
    std::size_t Path;
    TBox Box;
};

} // namespace trajectory::picture
