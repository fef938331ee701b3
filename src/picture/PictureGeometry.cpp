// SPDX-License-Identifier: MIT
#include "PictureGeometry.h"

#include <algorithm>
#include <cmath>

namespace trajectory::picture {

namespace {

// Whether a path is above the ground at a distance x > 0, as its HeightAt says. Its height there
// is x G / D (r - x), r = tan a D / G where it lands, which rounding cannot turn over but within
// a few units in the last place of r of it: beyond a margin on either side of r the side tells,
// and HeightAt, which costs a division (in software where the extended type is binary128), is
// asked only within it.
struct TGround {
    const TPath& Path;
    Extended Before; // up to here it is above
    Extended After;  // from here it is not

    explicit TGround(const TPath& path) : Path(path) {
        const Extended r = path.LandingDistance();
        const Extended margin = r * 1e-12L;
        Before = r - margin;
        After = r + margin;
    }

    bool Above(Extended x) const { return x < Before || (x <= After && Path.HeightAt(x) > 0); }
};

// Where a path comes back to the ground: between a distance where it is above and one where it
// is not, halved 26 times (to about 1e-8 of the distance between them).
Extended Landing(const TGround& ground, Extended above, Extended below) {
    for (int i = 0; i < 26; ++i) {
        const Extended middle = (above + below) / 2;
        if (middle == above || middle == below) {
            break;
        }
        (ground.Above(middle) ? above : below) = middle;
    }
    return (above + below) / 2;
}

// The landing of a path that is still in the air at `beyond`: the distance is doubled until it
// is down (within the extended range: the longest throw of a double V0 is about 1e617 m).
Extended LandingBeyond(const TGround& ground, Extended beyond) {
    Extended below = beyond * 2;
    for (int i = 0; i < 4096 && ground.Above(below); ++i) {
        beyond = below;
        below *= 2;
    }
    return Landing(ground, beyond, below);
}

// A coordinate in the picture, to a hundredth of a pixel.
double Rounded(double value) noexcept {
    return std::round(value * 100) / 100;
}

} // namespace

std::pair<Extended, Extended> RangeTo(Extended value, Extended fraction) {
    Extended low = std::min<Extended>(0, value);
    Extended high = std::max<Extended>(0, value);
    if (high == low) {
        return {0, 1};
    }
    const Extended room = (high - low) * fraction;
    (value > 0 ? high : low) += value > 0 ? room : -room;
    return {low, high};
}

double TScale::operator()(Extended value) const noexcept {
    const auto fraction = static_cast<double>(
        std::clamp<Extended>((value - Low) / (High - Low), -Beyond, 1 + Beyond));
    return Rounded(From + fraction * (To - From));
}

Extended TArc::Highest() const noexcept {
    const Extended a = (From.second + To.second) / 2 - Middle;
    const Extended b = (To.second - From.second) / 2;
    if (!(a < 0) || std::fabs(b) > -2 * a) {
        return std::max(From.second, To.second);
    }
    return Middle - b * b / (4 * a);
}

TSampled Measured(explain::TShownAngle angle, const TPath& path, Extended S) {
    TSampled s{angle, path, 0, 0, {}, 0};
    // The height at S as the scan stored and compared it: L, rounded to double.
    s.AtS = static_cast<double>(s.Path.HeightAt(S));
    const TGround ground(s.Path);
    s.Landing = s.AtS > 0 ? LandingBeyond(ground, S) : Landing(ground, 0, S);
    return s;
}

Extended Sampled(TSampled& s, Extended S, Extended xHigh) {
    const Extended end = std::min(s.Landing, xHigh);
    const auto heightAt = [&](Extended x) {
        return x == S ? s.AtS : x == s.Landing ? Extended{0} : s.Path.HeightAt(x);
    };
    Extended highest = 0;
    const auto arc = [&](Extended from, Extended to) {
        const TArc a{{from, heightAt(from)}, {to, heightAt(to)}, s.Path.HeightAt((from + to) / 2)};
        highest = std::max({highest, a.From.second, a.To.second, a.Highest()});
        s.Arcs[s.ArcCount++] = a;
    };
    if (end > S) {
        arc(0, S);
        arc(S, end);
    } else if (end > 0 && s.Path.HeightAt(end / 2) > 0) { // not at 0 degrees
        arc(0, end);
    }
    return highest;
}

TPixelArc PixelArc(const TSampled& s, Extended from, Extended to, Extended S, const TScale& sx,
                   const TScale& sy) {
    const auto heightAt = [&](Extended x) {
        return x == S ? s.AtS : x == s.Landing ? Extended{0} : s.Path.HeightAt(x);
    };
    return {{sx(from), sy(heightAt(from))},
            {sx((from + to) / 2), sy(s.Path.HeightAt((from + to) / 2))},
            {sx(to), sy(heightAt(to))}};
}

void OneScale(std::vector<TSampled>& sampled, Extended S, Extended xLow, Extended& xHigh,
              Extended yLow, Extended& yHigh, double width, double height) {
    const Extended across = (xHigh - xLow) / width; // metres a pixel
    const Extended up = (yHigh - yLow) / height;
    if (!(across > 0 && up > 0 && std::isfinite(across) && std::isfinite(up))) {
        return;
    }
    if (across >= up) {
        yHigh = yLow + across * height;
        return;
    }
    for (const TSampled& s : sampled) {
        TSampled whole = s;
        whole.ArcCount = 0;
        yHigh = std::max(yHigh, Sampled(whole, S, whole.Landing) * 1.06L);
    }
    xHigh = xLow + (yHigh - yLow) / height * width;
    for (TSampled& s : sampled) {
        s.ArcCount = 0;
        Sampled(s, S, xHigh);
    }
}

} // namespace trajectory::picture
