// SPDX-License-Identifier: MIT
// The drawing's parts as SVG markup: a path from its arcs, the gap, the axes and the angles'
// labels. Plain C++, inside the picture's folder.
#pragma once

#include "PictureAxes.h"
#include "PictureGeometry.h"
#include "PictureMarkup.h"
#include "PictureShapes.h"

#include <string_view>
#include <vector>

namespace trajectory::picture {

// Writes a path's markup from its arcs, and its points along the curves for pointing. At S
// each passing path passes on screen as in the list, however near its height lies to an end of
// the gap: the arc's end at S is kept inside the gap's ends.
[[gnu::noinline]] void Written(TMarkup& svg, std::string_view id, TDrawnPath& drawn,
                               TPixelArcs& arcs, double gapX, double gapTop, double gapBottom,
                               double strokeScale);

// The gap at S, its two ends open (no height on them passes), marked S at the ground and H at
// its top.
[[gnu::noinline]] void WrittenGap(TMarkup& svg, std::string_view id, std::string_view name,
                                  double x, double bottom, double top);

// The axes, in metres: ticks, their texts and the ground at height 0.
[[gnu::noinline]] void WrittenAxes(TMarkup& svg, const TScale& sx, const TScale& sy, TBox plot,
                                   char decimal, double fontSize, std::string_view across,
                                   std::string_view up, double textBottom);

// The angles' labels, each in its path's colour.
[[gnu::noinline]] void WrittenLabels(TMarkup& svg, const std::vector<TDrawnPath>& paths,
                                     const std::vector<TLabel>& labels, double fontSize);

} // namespace trajectory::picture
