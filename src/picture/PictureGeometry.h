// SPDX-License-Identifier: MIT
// The geometry of the picture's paths: where each comes down, each as arcs of its parabola, and
// the scale from metres to the picture's pixels. Plain C++, inside the picture's folder.
#pragma once

#include "AngleScan.h"
#include "Extended.h"
#include "PictureShapes.h"
#include "PressTable.h"

#include <utility>
#include <vector>

namespace trajectory::picture {

// The range from 0 to a value, widened on the value's side by a fraction of its length; 0 to 1
// where the value is 0.
std::pair<Extended, Extended> RangeTo(Extended value, Extended fraction);

// Extended distances or heights to the picture's pixels, rounded as the markup writes them:
// always finite, however large the values (at most a plot's size outside it).
struct TScale {
    Extended Low, High;
    double From, To;     // the pixels of Low and High
    Extended Beyond = 1; // how many times From to To a value is drawn outside them at most

    [[gnu::noinline]] double operator()(Extended value) const noexcept;
};

// An arc of a path between two distances, with its heights there and halfway.
struct TArc {
    std::pair<Extended, Extended> From, To; // distance and height
    Extended Middle;

    // The highest point of the parabola through the three heights, where it lies on the arc.
    Extended Highest() const noexcept;
};

// A path to draw: plain data, which the functions below compute and write holding nothing that
// needs destroying (a landing pad at each call that may throw would cost the page's size).
struct TSampled {
    explain::TShownAngle Angle;
    TPath Path;
    Extended AtS;     // its height at S: the scan's L
    Extended Landing; // where it comes back to the ground
    TArc Arcs[2];
    int ArcCount;
};

// A path's height at S and where it lands: before the picture's scale is known.
TSampled Measured(explain::TShownAngle angle, const TPath& path, Extended S);

// A path as arcs of its parabola, exactly: from the launch to S, and from S to where it lands or
// leaves at the right (or the one arc to where it lands short of S). Returns its highest point.
Extended Sampled(TSampled& s, Extended S, Extended xHigh);

// One metre as long across as up on a plot of width x height pixels: where a metre across is
// the longer, the heights' range grown upwards; else the distances' range grown to the right,
// the heights' as far as the paths rise before they land, and the paths sampled again for the
// new distances. What the ranges held stays in view.
void OneScale(std::vector<TSampled>& sampled, Extended S, Extended xLow, Extended& xHigh,
              Extended yLow, Extended& yHigh, double width, double height);

// A part of a path to draw: its parabola between two distances, with its heights there and
// halfway, in pixels.
struct TPixelArc {
    TPoint From, Middle, To;
};

// The parts of a path as drawn: at most two, to S and on.
struct TPixelArcs {
    TPixelArc Arcs[2];
    int Count = 0;
};

// The parabola of a sampled path between two distances, in a scale's pixels.
[[gnu::noinline]] TPixelArc PixelArc(const TSampled& s, Extended from, Extended to, Extended S,
                                     const TScale& sx, const TScale& sy);

} // namespace trajectory::picture
