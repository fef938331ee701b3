// SPDX-License-Identifier: MIT
#include "PictureDrawing.h"

#include "PictureText.h"

#include <algorithm>

namespace trajectory::picture {

// Appends the drawing's parts to the caller's markup: a path's curves, the gap at S, the axes and
// the angle labels. Coordinates arrive in pixels, with y growing downwards, except in WrittenAxes,
// which maps ticks from AxisTicks through the two scales. Written also has effects outside the
// markup: it adds points to the drawn path and may move arc ends in the caller's arcs. It leaves
// its path element open inside the d attribute, so what is written next must close both.
void Written(TMarkup& svg, std::string_view id, TDrawnPath& drawn, TPixelArcs& arcs, double gapX,
             double gapTop, double gapBottom, double strokeScale) {
    const bool passing = drawn.Passes;
    // The stroke width's closing quote comes from the text that follows: from the dash attribute
    // for a path that doesn't pass, otherwise from the d attribute's literal.
    svg << "<path id=\"" << id << "\" role=\"graphics-symbol\" fill=\"none\" stroke=\""
        << InkOf(drawn) << "\" stroke-width=\"" << Pixels{(passing ? 1.6 : 1.2) * strokeScale}
        << (passing ? "" : "\" stroke-dasharray=\"5 4") << "\" d=\"M";
    for (int i = 0; i < arcs.Count; ++i) {
        TPixelArc& arc = arcs.Arcs[i];
        // Below 0.02 pixels the clamp's lower bound could exceed its upper one, which std::clamp
        // does not allow.
        if (passing && gapBottom - gapTop >= 0.02) {
            for (TPoint* end : {&arc.From, &arc.To}) {
                // An exact comparison, so gapX has to be the very value the scale gave for S.
                // Where two arcs meet at S, both ends are clamped alike and the curve stays
                // joined.
                if (end->X == gapX) {
                    end->Y = std::clamp(end->Y, gapTop + 0.01, gapBottom - 0.01);
                }
            }
        }
        // Read after the clamp, so the curve and the pointing points both use the moved ends. The
        // control point makes the curve pass through Middle at t = 1/2: for heights 0, 4, 0 it is
        // 8, and (0 + 2 × 8 + 0) / 4 = 4.
        const TPoint from = arc.From;
        const TPoint to = arc.To;
        // The quadratic Bezier curve through the three points is the parabola itself.
        const TPoint control{arc.Middle.X * 2 - (from.X + to.X) / 2,
                             arc.Middle.Y * 2 - (from.Y + to.Y) / 2};
        // Only the first arc writes a start. A second one continues from the end before it, so its
        // From must be the first one's To; two arcs give 1 + 2 × 48 = 97 points.
        if (i == 0) {
            svg << Pixels{from.X} << " " << Pixels{from.Y};
            drawn.Points.push_back(from);
        }
        svg << "Q" << Pixels{control.X} << " " << Pixels{control.Y} << " " << Pixels{to.X} << " "
            << Pixels{to.Y};
        // For pointing: points along the curve, its end exactly.
        constexpr int Steps = 48;
        for (int k = 1; k <= Steps; ++k) {
            const double t = static_cast<double>(k) / Steps;
            const double u = 1 - t;
            drawn.Points.push_back(
                k == Steps ? to
                           : TPoint{u * u * from.X + 2 * t * u * control.X + t * t * to.X,
                                    u * u * from.Y + 2 * t * u * control.Y + t * t * to.Y});
        }
    }
}

void WrittenGap(TMarkup& svg, std::string_view id, std::string_view name, double x, double bottom,
                double top) {
    // The circles follow the line and are filled white, so they cover its ends and look open.
    svg << "<g id=\"" << id << "\" role=\"graphics-symbol\" stroke=\"" << GapInk
        << "\" stroke-width=\"2\"><title>" << XmlEscaped(name) << "</title><path d=\"M" << Pixels{x}
        << " " << Pixels{bottom} << "V" << Pixels{top} << "\" stroke-width=\"3\"/><circle cx=\""
        << Pixels{x} << "\" cy=\"" << Pixels{bottom} << "\" r=\"4\" fill=\"#fff\"/><circle cx=\""
        << Pixels{x} << "\" cy=\"" << Pixels{top} << "\" r=\"4\" fill=\"#fff\"/></g>";
    // Hidden from assistive technology, as the title above already names the gap. The white stroke
    // is painted under the letters and sets them off from the lines.
    svg << "<g aria-hidden=\"true\" fill=\"" << GapInk
        << "\" font-weight=\"bold\" stroke=\"#fff\" stroke-width=\"3\" "
           "paint-order=\"stroke\"><text x=\""
        << Pixels{x - 7} << "\" y=\"" << Pixels{top + 4}
        << "\" text-anchor=\"end\">H</text><text x=\"" << Pixels{x + 7} << "\" y=\""
        << Pixels{bottom - 6} << "\">S</text></g>";
}

void WrittenAxes(TMarkup& svg, const TScale& sx, const TScale& sy, TBox plot, char decimal,
                 double fontSize, std::string_view across, std::string_view up, double textBottom) {
    const double left = plot.Left;
    const double right = plot.Left + plot.Width;
    const double top = plot.Top;
    const double bottom = plot.Top + plot.Height;
    svg << "<g aria-hidden=\"true\" fill=\"" << Ink << "\" stroke=\"none\">";
    // Collects the tick strokes while the texts go straight to svg, so that one path can draw them
    // together with the axes.
    TMarkup lines;
    // Allows a label every 6.4 font sizes: at size 12 that is 76.8 pixels, so 640 pixels take at
    // most 8 ticks. Fewer than 2 would make AxisTicks return a single tick at the low end.
    const int mostX = std::max(2, static_cast<int>((right - left) / (fontSize * 6.4)));
    for (const TTick& tick : AxisTicks(sx.Low, sx.High, mostX, decimal)) {
        const Pixels x{sx(tick.Value)};
        lines << "M" << x << " " << Pixels{bottom} << "v5";
        svg << "<text x=\"" << x << "\" y=\"" << Pixels{bottom + 6 + fontSize}
            << "\" text-anchor=\"middle\">" << tick.Text << "</text>";
    }
    const int mostY = std::max(2, static_cast<int>((bottom - top) / (fontSize * 3.6)));
    for (const TTick& tick : AxisTicks(sy.Low, sy.High, mostY, decimal)) {
        const Pixels y{sy(tick.Value)};
        lines << "M" << Pixels{left} << " " << y << "h-5";
        // An SVG text's y is its baseline; a third of the font size lower centres the digits
        // roughly on the tick.
        svg << "<text x=\"" << Pixels{left - 8} << "\" y=\""
            << Pixels{sy(tick.Value) + fontSize / 3} << "\" text-anchor=\"end\">" << tick.Text
            << "</text>";
    }
    svg << "<text x=\"" << Pixels{right} << "\" y=\"" << Pixels{textBottom}
        << "\" text-anchor=\"end\">" << XmlEscaped(across) << "</text>";
    svg << "<text x=\"" << Pixels{4} << "\" y=\"" << Pixels{top - 6} << "\" text-anchor=\"start\">"
        << XmlEscaped(up) << "</text>";
    svg << "</g>";
    // The ground is drawn at sy(0), apart from the bottom line, since the plot's lower edge need
    // not be height 0.
    svg << "<path aria-hidden=\"true\" fill=\"none\" stroke=\"" << Ink
        << "\" stroke-width=\"1\" d=\"M" << Pixels{left} << " " << Pixels{bottom} << "H"
        << Pixels{right} << "M" << Pixels{left} << " " << Pixels{top} << "V" << Pixels{bottom}
        << lines << "M" << Pixels{left} << " " << Pixels{sy(0)} << "H" << Pixels{right} << "\"/>";
}

void WrittenLabels(TMarkup& svg, const std::vector<TDrawnPath>& paths,
                   const std::vector<TLabel>& labels, double fontSize) {
    // A white edge keeps each readable where it lies near the lines.
    svg << "<g aria-hidden=\"true\" stroke=\"#fff\" stroke-width=\"3\" paint-order=\"stroke\">";
    // Path is an index into paths, so the labels must have been made for this same list in this
    // order.
    for (const TLabel& label : labels) {
        const TDrawnPath& path = paths[label.Path];
        // Turns the box's top into a baseline, 0.95 font sizes below it, so that the text stands
        // inside its box.
        svg << "<text x=\"" << Pixels{label.Box.Left} << "\" y=\""
            << Pixels{label.Box.Top + fontSize * 0.95} << "\" fill=\"" << InkOf(path) << "\">"
            << Degrees(path.Angle) << "</text>";
    }
    svg << "</g>";
}

} // namespace trajectory::picture
