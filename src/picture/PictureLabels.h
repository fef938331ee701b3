// SPDX-License-Identifier: MIT
// The angles' labels: which angles are labelled, and where each label goes, beside its own path
// where the paths part and never on another. Plain C++, inside the picture's folder.
#pragma once

#include "AngleScan.h"
#include "PictureAxes.h"
#include "PictureShapes.h"

#include <cstddef>
#include <vector>

namespace trajectory::picture {

// The angles that are labelled, in order: each run's ends and every neighbour that did not pass.
[[gnu::noinline]] std::vector<std::size_t> LabelOrder(const std::vector<TDrawnPath>& paths,
                                                      const TScanRecord& scan);

// Where the angles' labels go: in the order of priority, each at the first place along its own
// path, nearest the gap's distance first (where the paths part), beside the path and inside the
// plot, that lies on no path, on no label kept before it and not over the gap; a label with no
// such place is left out.
[[gnu::noinline]] std::vector<TLabel> PlacedLabels(const std::vector<TDrawnPath>& paths,
                                                   const std::vector<std::size_t>& priority,
                                                   TBox plot, TBox gap, double gapX,
                                                   double fontSize);

} // namespace trajectory::picture
