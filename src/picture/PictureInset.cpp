// SPDX-License-Identifier: MIT
#include "Picture.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace trajectory::picture {

// The inset, where the gap is small against the drawing or the paths are too close at it to
// tell apart, and where magnifying the gap parts them: the gap and a margin of half its height
// above and below, a metre as long across as up, drawn as the picture is.
void TPicture::DrawInset(const TPressFound& press, char decimal, TPictureStyle style) {
    const TGapDrawn gap = Gap_;
    if (Paths_.empty() || !(press.Scan.H > 0) || !InsetSvg_.empty()) {
        return;
    }
    // Paths closer than 4 pixels at S, each pair compared (their heights there kept as points'
    // Y, a vector the picture has already).
    std::vector<TPoint> atS;
    for (const TDrawnPath& p : Paths_) {
        for (const TPoint& point : p.Points) {
            if (point.X == gap.X) {
                atS.push_back(point);
            }
        }
    }
    bool crowded = false;
    for (std::size_t i = 0; i < atS.size(); ++i) {
        for (std::size_t j = i + 1; j < atS.size(); ++j) {
            crowded = crowded || std::fabs(atS[i].Y - atS[j].Y) < 4;
        }
    }
    const Extended S = press.Scan.S;
    const Extended H = press.Scan.H;
    const double across = InsetWidth - 56; // the inset's plot
    const double up = InsetHeight - 52;
    const Extended perPixel = H * 2 / up;
    const double magnification = static_cast<double>(MetresPerPixel_ / perPixel);
    if (!((gap.Bottom - gap.Top < 0.15 * gap.PlotHeight || crowded) && magnification >= 2 &&
          std::isfinite(magnification))) {
        return;
    }
    const Extended halfAcross = perPixel * across / 2;
    const Extended low = std::max<Extended>(0, S - halfAcross);
    const TWindow window{low, low + 2 * halfAcross, -H / 2, H * 1.5L, magnification};
    TPicture inset(press, decimal, style, window);
    InsetSvg_ = std::move(inset.Svg_);
    InsetSvg_.insert(4, " id=\"PictureInsetDrawing\"");
    InsetMagnification_ = magnification;
    InsetPaths_ = std::move(inset.Paths_);
    InsetLabels_ = std::move(inset.Labels_);
}

} // namespace trajectory::picture
