// SPDX-License-Identifier: MIT
// The picture of a press: the paths of the angles that it appended, through the gap at distance
// S between heights 0 and H, with the nearest angles on either side of each run that did not
// pass, or, where none passes, the nearest misses (dashed, as every angle that fails): the
// angles of the press's table (explain::ShownAngles), drawn as SVG markup from the calculation's
// own path heights (TPath). Plain C++: a window layer (the page) puts the markup on its screen
// and hands the pointer's place back here.
#pragma once

#include "AngleScan.h"
#include "PictureAxes.h"
#include "PictureShapes.h"
#include "Press.h"
#include "Texts.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace trajectory::picture {

// How a picture is drawn beyond its size: the language of its words, and whether a metre is as
// long across as up (else each axis is scaled to fill the plot).
struct TPictureStyle {
    explain::TLanguage Language = explain::TLanguage::English;
    bool SameScale = false;
};

// The inset beside a picture whose gap is small against the drawing or whose paths are too close
// there to tell apart: the gap and the paths through it magnified, a metre as long across as up.
inline constexpr double InsetWidth = 320;
inline constexpr double InsetHeight = 220;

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
    TPicture(const TPressFound& press, double width, double height, char decimal,
             TPictureStyle style = {})
        : TPicture(press, width, height, decimal, style, false) {}
    // The press drawn as a file of its own (for a worksheet), FileWidth x FileHeight pixels.
    static TPicture ForFile(const TPressFound& press, char decimal, TPictureStyle style = {}) {
        return TPicture(press, FileWidth, FilePlotHeight, decimal, style, true);
    }

    // An <svg> element, complete in itself (it can be saved as a file as it stands).
    const std::string& Svg() const noexcept { return Svg_; }
    // One line in words: how many angles pass, which, at which distance, below which height,
    // and where and why the press stopped.
    const std::string& Caption() const noexcept { return Caption_; }
    const std::vector<TDrawnPath>& Paths() const noexcept { return Paths_; }
    // The angles' labels drawn on the picture, none of them over a path other than its own.
    const std::vector<TLabel>& Labels() const noexcept { return Labels_; }
    // The convention that the figures follow, in words.
    const std::string& Convention() const noexcept { return Convention_; }

    // Draws the inset where the picture needs one: where its gap is small against the drawing
    // or its paths are too close there to tell apart, and magnifying the gap parts them.
    void DrawInset(const TPressFound& press, char decimal, TPictureStyle style = {});
    // The inset, an <svg> element of InsetWidth x InsetHeight complete in itself; empty without
    // DrawInset() or where the picture tells the paths apart at the gap as it is.
    const std::string& InsetSvg() const noexcept { return InsetSvg_; }
    // How many times the inset magnifies the picture's heights; 0 without an inset.
    double InsetMagnification() const noexcept { return InsetMagnification_; }
    // The inset's paths (in its own pixels) and labels, as Paths() and Labels() are the picture's.
    const std::vector<TDrawnPath>& InsetPaths() const noexcept { return InsetPaths_; }
    const std::vector<TLabel>& InsetLabels() const noexcept { return InsetLabels_; }

    // The drawn path nearest to a point, at most `within` pixels above or below it, as an index
    // into Paths(); -1 where there is none. In the inset's pixels, as an index into InsetPaths().
    int PathNear(TPoint point, double within) const;
    int InsetPathNear(TPoint point, double within) const;
    // Where a drawn path (an index into Paths()) crosses the gap's distance, or where it ends
    // short of it.
    TPoint AtGap(int path) const;

private:
    // The ranges of distance and height that an inset shows, and how many times it magnifies.
    struct TWindow {
        Extended XLow, XHigh, YLow, YHigh;
        double Magnification;
    };
    TPicture(const TPressFound& press, double width, double plotHeight, char decimal,
             TPictureStyle style, bool file);
    // An inset over the window's ranges.
    TPicture(const TPressFound& press, char decimal, TPictureStyle style, const TWindow& window);
    template <bool InInset>
    void Draw(const TPressFound& press, double width, double plotHeight, char decimal,
              TPictureStyle style, bool file, const TWindow* window);
    // The gap as the picture draws it: its distance, its top and bottom, and the plot's height.
    struct TGapDrawn {
        double X, Top, Bottom, PlotHeight;
    };
    TGapDrawn Gap_{};
    Extended MetresPerPixel_ = 0; // up, in the picture

    std::string Svg_;
    std::string Caption_;
    std::string Convention_;
    std::vector<TDrawnPath> Paths_;
    std::vector<TLabel> Labels_;
    std::string InsetSvg_;
    double InsetMagnification_ = 0;
    std::vector<TDrawnPath> InsetPaths_;
    std::vector<TLabel> InsetLabels_;
};

// The SVG id of an angle's path ("Path24"), and of its path in the inset ("InsetPath24").
std::string PathId(std::int32_t angle);
std::string InsetPathId(std::int32_t angle);

} // namespace trajectory::picture
