// SPDX-License-Identifier: MIT
// The picture of a press: the paths of the angles that it appended, through the gap at distance
// S between heights 0 and H, with the nearest angles on either side of each run that did not
// pass, drawn as SVG markup from the calculation's own path heights (TPath). Plain C++: a window
// layer (the page) puts the markup on its screen and hands the pointer's place back here.
#pragma once

#include "AngleScan.h"
#include "PictureAxes.h"
#include "Press.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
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

// A saved picture is the same on every screen: this many pixels, the plot in the top
// FilePlotHeight of them and under it, in words, the fields, the caption and the convention
// that the figures follow.
inline constexpr double FileWidth = 640;
inline constexpr double FileHeight = 520;
inline constexpr double FilePlotHeight = 400;

class TPicture {
public:
    // The press drawn on width x height pixels for the page, which shows the caption beside it;
    // decimal: the regional decimal symbol.
    TPicture(const TPressFound& press, double width, double height, char decimal)
        : TPicture(press, width, height, decimal, false) {}
    // The press drawn as a file of its own (for a worksheet), FileWidth x FileHeight pixels.
    static TPicture ForFile(const TPressFound& press, char decimal) {
        return TPicture(press, FileWidth, FilePlotHeight, decimal, true);
    }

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
    TPicture(const TPressFound& press, double width, double plotHeight, char decimal, bool file);

    std::string Svg_;
    std::string Caption_;
    std::vector<TDrawnPath> Paths_;
};

// The SVG id of an angle's path ("Path24").
std::string PathId(std::int32_t angle);

} // namespace trajectory::picture
