// SPDX-License-Identifier: MIT
#include "Picture.h"

#include "PictureCaption.h"
#include "PictureDrawing.h"
#include "PictureGeometry.h"
#include "PictureLabels.h"
#include "PictureMarkup.h"
#include "PictureText.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>

namespace trajectory::picture {

std::string PathId(std::int32_t angle) {
    return "Path" + std::to_string(angle);
}

std::string InsetPathId(std::int32_t angle) {
    return "InsetPath" + std::to_string(angle);
}

TPicture::TPicture(const TPressFound& press, double width, double plotHeight, char decimal,
                   TPictureStyle style, bool file) {
    Draw<false>(press, width, plotHeight, decimal, style, file, nullptr);
}

TPicture::TPicture(const TPressFound& press, char decimal, TPictureStyle style,
                   const TWindow& window) {
    Draw<true>(press, InsetWidth, InsetHeight, decimal, style, false, &window);
}

// The picture, or (InInset) its inset over the window's ranges: an inset's drawing is compiled
// only where an inset is drawn.
template <bool InInset>
void TPicture::Draw(const TPressFound& press, double width, double plotHeight, char decimal,
                    TPictureStyle style, bool file, const TWindow* window) {
    using explain::TText;
    const auto text = [&style](TText t) { return explain::Text(t, style.Language); };
    const TScanRecord& scan = press.Scan;
    const bool scanned = scan.FieldsRead == 3;
    Caption_ = CaptionOf(press, decimal, style.Language);
    Convention_ = explain::Fill(text(TText::PictureConvention),
                                {NumberText(G, decimal), NumberText(PI, decimal)});

    // Its texts grow with a wide picture, to be read across a room.
    const double fontSize = file || InInset ? 11 : std::clamp(width / 48, 11.0, 20.0);

    // The plot's area: room on the left for the heights' texts, below for the distances'.
    const double grown = fontSize / 11;
    const double left = InInset ? 44 : std::floor(66 * grown);
    const double right = width - (InInset ? 12 : std::floor(36 * grown));
    const double top = InInset ? 24 : std::floor(16 * grown);
    const double bottom = plotHeight - (InInset ? 28 : std::floor(34 * grown));

    // The angles that the table lists: each run with the nearest misses beside it, or for a
    // press that passes none the misses nearest to passing, to show how far they fall short.
    const std::vector<explain::TShownAngle> angles = explain::ShownAngles(scan);
    const Extended S = scan.S;
    const Extended H = scan.H;

    // The distances: up to where the drawn throws come down, within 2.5 S (a path that flies
    // on leaves at the right); S well inside. Without paths, 0 and S with room beside.
    Extended xLow = 0;
    Extended xHigh = 1;
    Extended yLow = 0;
    Extended yHigh = 1;
    std::vector<TSampled> sampled;
    if (!angles.empty()) { // a run, or the misses of a press too slow or between degrees: S > 0
        Extended farthest = 0;
        sampled.reserve(angles.size());
        for (const explain::TShownAngle& a : angles) {
            sampled.push_back(Measured(a, press.Paths[static_cast<std::size_t>(a.Angle)], S));
            farthest = std::max(farthest, sampled.back().Landing);
        }
        xHigh = std::clamp(farthest * 1.03L, 1.15L * S, 2.5L * S);

        Extended highest = H;
        for (TSampled& s : sampled) {
            highest = std::max(highest, Sampled(s, S, xHigh));
        }
        yHigh = highest * 1.06L;
    } else if (scanned) {
        std::tie(xLow, xHigh) = RangeTo(S, 0.15L);
        std::tie(yLow, yHigh) = RangeTo(H, 0.1L);
    }
    if constexpr (InInset) {
        xLow = window->XLow;
        xHigh = window->XHigh;
        yLow = window->YLow;
        yHigh = window->YHigh;
    } else if (style.SameScale) {
        OneScale(sampled, S, xLow, xHigh, yLow, yHigh, right - left, bottom - top);
    }
    const TBox plot{left, top, right - left, bottom - top};

    // Extended distances and heights to the picture's pixels: always finite, however large.
    // In an inset, each arc exact as far as it comes near it (its clip keeps the drawing inside).
    const Extended beyond = InInset ? 60 : 1;
    const TScale sx{xLow, xHigh, left, right, beyond};
    const TScale sy{yLow, yHigh, bottom, top, beyond};
    const std::string_view prefix = InInset ? "Inset" : "";

    TMarkup svg;
    svg.Text.reserve(16384);
    const double height = file ? FileHeight : plotHeight;
    const Pixels w{width};
    const Pixels h{height};
    svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " << w << " " << h
        << "\" width=\"" << w << "\" height=\"" << h
        << "\" role=\"graphics-document\" font-family=\"sans-serif\" font-size=\""
        << Pixels{fontSize} << "\">";
    svg << "<title>"
        << XmlEscaped(InInset ? explain::Fill(text(TText::PictureInset),
                                              {NumberText(window->Magnification, decimal)})
                              : Caption_)
        << "</title>";
    svg << "<rect width=\"" << w << "\" height=\"" << h << "\" fill=\"#fff\" stroke=\""
        << (InInset ? Ink : "#fff") << "\"/><clipPath id=\"" << prefix << "Plot\"><rect x=\""
        << Pixels{left} << "\" y=\"" << Pixels{top} << "\" width=\"" << Pixels{plot.Width}
        << "\" height=\"" << Pixels{plot.Height} << "\"/></clipPath>";
    WrittenAxes(svg, sx, sy, plot, decimal, fontSize, text(TText::PictureDistance),
                text(TText::PictureHeight), plotHeight - 4);

    // The paths: the neighbours under the passing ones.
    const double gapX = sx(S);
    const double gapBottom = sy(0);
    const double gapTop = sy(H);
    const std::string sText = NumberText(S, decimal);
    TPixelArcs arcs;
    svg << "<g clip-path=\"url(#" << prefix << "Plot)\">";
    for (const bool passing : {false, true}) {
        for (const TSampled& s : sampled) {
            if (s.Angle.Passes != passing || s.ArcCount == 0) {
                continue;
            }
            TDrawnPath drawn{s.Angle.Angle, passing, {}, {}};
            drawn.Name = explain::Fill(text(passing ? TText::PicturePath : TText::PictureMiss),
                                       {std::to_string(s.Angle.Angle), NumberText(s.AtS, decimal),
                                        sText, NumberText(s.Landing, decimal)});
            // Its arcs as far as they lie across the plot; none that lies wholly above or below
            // it by more than its height (in an inset).
            arcs.Count = 0;
            double highest = 1e9;
            double lowest = -1e9;
            for (int i = 0; i < s.ArcCount; ++i) {
                const Extended from = std::max(s.Arcs[i].From.first, xLow);
                const Extended to = std::min(s.Arcs[i].To.first, xHigh);
                if (from < to) {
                    const TPixelArc arc = PixelArc(s, from, to, S, sx, sy);
                    arcs.Arcs[arcs.Count++] = arc;
                    highest = std::min({highest, arc.From.Y, arc.Middle.Y, arc.To.Y});
                    lowest = std::max({lowest, arc.From.Y, arc.Middle.Y, arc.To.Y});
                }
            }
            if (arcs.Count == 0 || lowest < top - plot.Height || highest > bottom + plot.Height) {
                continue;
            }
            Written(svg, std::string(prefix) + PathId(drawn.Angle), drawn, arcs, gapX, gapTop,
                    gapBottom, grown);
            svg << "\"><title>" << XmlEscaped(drawn.Name) << "</title></path>";
            Paths_.push_back(std::move(drawn));
        }
    }
    svg << "</g>";

    const std::string gapName =
        explain::Fill(text(TText::PictureGap), {sText, NumberText(H, decimal)});
    if (scanned) {
        WrittenGap(svg, InInset ? "PictureInsetGap" : "PictureGap", gapName, gapX, gapBottom,
                   gapTop);
    }

    const std::vector<std::size_t> order = LabelOrder(Paths_, scan);
    const TBox gapBox{gapX - 8, std::min(gapTop, gapBottom) - 8, 16,
                      std::fabs(gapBottom - gapTop) + 16};
    Labels_ = PlacedLabels(Paths_, order, plot, gapBox, gapX, fontSize);
    WrittenLabels(svg, Paths_, Labels_, fontSize);
    if (file) {
        WrittenNotes(svg, scan, Caption_, Convention_, decimal, style.Language, plotHeight);
    }
    svg << "</svg>";
    Svg_ = std::move(svg.Text);

    Gap_ = {gapX, gapTop, gapBottom, bottom - top};
    MetresPerPixel_ = (yHigh - yLow) / (bottom - top);
}

namespace {

int Nearest(const std::vector<TDrawnPath>& paths, TPoint point, double within) {
    int nearest = -1;
    double best = within;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        const std::vector<TPoint>& points = paths[i].Points;
        if (points.empty() || point.X < points.front().X || point.X > points.back().X) {
            continue;
        }
        const auto after = std::lower_bound(points.begin(), points.end(), point.X,
                                            [](const TPoint& p, double x) { return p.X < x; });
        double y = after->Y;
        if (after != points.begin() && after->X > point.X) {
            const TPoint& before = *(after - 1);
            y = before.Y + (after->Y - before.Y) * (point.X - before.X) / (after->X - before.X);
        }
        const double distance = std::fabs(y - point.Y);
        // The passing paths before their neighbours where both are as near.
        if (distance < best || (distance == best && nearest >= 0 && paths[i].Passes &&
                                !paths[static_cast<std::size_t>(nearest)].Passes)) {
            best = distance;
            nearest = static_cast<int>(i);
        }
    }
    return nearest;
}

} // namespace

int TPicture::PathNear(TPoint point, double within) const {
    return Nearest(Paths_, point, within);
}

int TPicture::InsetPathNear(TPoint point, double within) const {
    return Nearest(InsetPaths_, point, within);
}

TPoint TPicture::AtGap(int path) const {
    const std::vector<TPoint>& points = Paths_[static_cast<std::size_t>(path)].Points;
    const auto at = std::find_if(points.begin(), points.end(),
                                 [this](const TPoint& p) { return p.X >= Gap_.X; });
    return at != points.end() ? *at : points.back();
}

} // namespace trajectory::picture
