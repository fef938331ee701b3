// SPDX-License-Identifier: MIT
#include "Picture.h"

#include "PictureText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <tuple>
#include <utility>

namespace trajectory::picture {

namespace {

// A coordinate in the picture, to a hundredth of a pixel.
double Rounded(double value) noexcept {
    return std::round(value * 100) / 100;
}

// A coordinate as the markup writes it.
struct Pixels {
    double Value;
};

// The markup as it is written, each piece appended in place.
struct TMarkup {
    std::string Text;
    // Not inlined: the markup is written in a few hundred places, and the page's size counts.
    [[gnu::noinline]] TMarkup& operator<<(std::string_view text) {
        Text += text;
        return *this;
    }
    TMarkup& operator<<(const TMarkup& other) { return *this << std::string_view(other.Text); }
    [[gnu::noinline]] TMarkup& operator<<(Pixels pixels);
    [[gnu::noinline]] TMarkup& operator<<(std::int32_t number) {
        char digits[12];
        return *this << std::string_view(
                   digits, static_cast<std::size_t>(std::to_chars(digits, digits + 12, number).ptr -
                                                    digits));
    }
};

// To a hundredth of a pixel, without a minus sign before a zero.
TMarkup& TMarkup::operator<<(Pixels pixels) {
    const long long hundredths = std::llround(pixels.Value * 100);
    if (hundredths < 0) {
        Text += '-';
    }
    const long long units = hundredths < 0 ? -hundredths : hundredths;
    Text += std::to_string(units / 100);
    Text += '.';
    Text += static_cast<char>('0' + units / 10 % 10);
    Text += static_cast<char>('0' + units % 10);
    return *this;
}

// A message as the caption quotes it: at most 80 bytes, cut between characters, with an ellipsis
// where it was cut (a field's text can be megabytes long).
std::string Shortened(std::string_view message) {
    constexpr std::size_t Most = 80;
    if (message.size() <= Most) {
        return std::string(message);
    }
    std::size_t end = Most;
    while (end > 0 && (static_cast<unsigned char>(message[end]) & 0xC0) == 0x80) {
        --end;
    }
    return std::string(message.substr(0, end)) + "…";
}

std::string Degrees(std::int32_t angle) {
    return std::to_string(angle) + "°";
}

// The range from 0 to a value, widened on the value's side by a fraction of its length; 0 to 1
// where the value is 0.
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

// Where a path comes back to the ground: between a distance where it is above and one where it
// is not, halved 26 times (to about 1e-8 of the distance between them).
Extended Landing(const TPath& path, Extended above, Extended below) {
    for (int i = 0; i < 26; ++i) {
        const Extended middle = (above + below) / 2;
        if (middle == above || middle == below) {
            break;
        }
        (path.HeightAt(middle) > 0 ? above : below) = middle;
    }
    return (above + below) / 2;
}

// The landing of a path that is still in the air at `beyond`: the distance is doubled until it
// is down (within the extended range: the longest throw of a double V0 is about 1e617 m).
Extended LandingBeyond(const TPath& path, Extended beyond) {
    Extended below = beyond * 2;
    for (int i = 0; i < 4096 && path.HeightAt(below) > 0; ++i) {
        beyond = below;
        below *= 2;
    }
    return Landing(path, beyond, below);
}

// Extended distances or heights to the picture's pixels, rounded as the markup writes them:
// always finite, however large the values (at most a plot's size outside it).
struct TScale {
    Extended Low, High;
    double From, To; // the pixels of Low and High

    [[gnu::noinline]] double operator()(Extended value) const noexcept {
        const auto fraction =
            static_cast<double>(std::clamp<Extended>((value - Low) / (High - Low), -1, 2));
        return Rounded(From + fraction * (To - From));
    }
};

struct TAngleToDraw {
    std::int32_t Angle;
    bool Passes;
};

// An arc of a path between two distances, with its heights there and halfway.
struct TArc {
    std::pair<Extended, Extended> From, To; // distance and height
    Extended Middle;

    // The highest point of the parabola through the three heights, where it lies on the arc.
    Extended Highest() const noexcept {
        const Extended a = (From.second + To.second) / 2 - Middle;
        const Extended b = (To.second - From.second) / 2;
        if (!(a < 0) || std::fabs(b) > -2 * a) {
            return std::max(From.second, To.second);
        }
        return Middle - b * b / (4 * a);
    }
};

// A path to draw: plain data, which the functions below compute and write holding nothing that
// needs destroying (a landing pad at each call that may throw would cost the page's size).
struct TSampled {
    TAngleToDraw Angle;
    TPath Path;
    Extended AtS;     // its height at S: the scan's L
    Extended Landing; // where it comes back to the ground
    TArc Arcs[2];
    int ArcCount;
};

// A path's height at S and where it lands: before the picture's scale is known.
TSampled Measured(TAngleToDraw angle, double v0, Extended S) {
    TSampled s{angle, TPath(angle.Angle, v0), 0, 0, {}, 0};
    // The height at S as the scan stored and compared it: L, rounded to double.
    s.AtS = static_cast<double>(s.Path.HeightAt(S));
    s.Landing = s.AtS > 0 ? LandingBeyond(s.Path, S) : Landing(s.Path, 0, S);
    return s;
}

// A path as arcs of its parabola, exactly: from the launch to S, and from S to where it lands or
// leaves at the right (or the one arc to where it lands short of S). Returns its highest point.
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

// The angles that the press appended, in runs, with the nearest angle on either side of each
// run that the scan examined and did not append.
std::vector<TAngleToDraw> AnglesToDraw(const TScanRecord& scan) {
    std::vector<TAngleToDraw> angles;
    const auto appended = [&](std::int32_t a) {
        return a >= 0 && a <= 90 && scan.Appended.test(static_cast<std::size_t>(a));
    };
    const auto neighbour = [&](std::int32_t a) {
        if (a >= 0 && a <= 90 && a < scan.Examined && !appended(a) &&
            (angles.empty() || angles.back().Angle != a)) {
            angles.push_back({a, false});
        }
    };
    for (std::int32_t a = 0; a <= 90; ++a) {
        if (!appended(a)) {
            continue;
        }
        if (!appended(a - 1)) {
            neighbour(a - 1);
        }
        angles.push_back({a, true});
        if (!appended(a + 1)) {
            neighbour(a + 1);
        }
    }
    return angles;
}

std::string Runs(const TScanRecord& scan) {
    std::string text;
    for (std::int32_t a = 0; a <= 90; ++a) {
        if (!scan.Appended.test(static_cast<std::size_t>(a))) {
            continue;
        }
        std::int32_t b = a;
        while (b < 90 && scan.Appended.test(static_cast<std::size_t>(b + 1))) {
            ++b;
        }
        text += (text.empty() ? "" : ", ") + Degrees(a) + (b > a ? "–" + Degrees(b) : "");
        a = b;
    }
    return text;
}

std::string CaptionOf(const TPressFound& press, char decimal) {
    const TScanRecord& scan = press.Scan;
    if (scan.FieldsRead < 3) {
        const char* const fields[] = {"V0", "S", "H"};
        TMarkup caption;
        caption << "No paths: the press stopped at " << fields[scan.FieldsRead] << ": "
                << Shortened(press.Fault().Message) << ".";
        return std::move(caption.Text);
    }
    const auto count = static_cast<std::int32_t>(scan.Appended.count());
    TMarkup caption;
    if (count == 0) {
        caption << "No angle passes";
    } else {
        caption << count << (count == 1 ? " angle passes" : " angles pass");
    }
    caption << " the gap at S = " << NumberText(scan.S, decimal)
            << " m, above 0 and below H = " << NumberText(scan.H, decimal) << " m";
    if (count > 0) {
        caption << ": " << Runs(scan);
    }
    caption << ".";
    if (press.Stopped()) {
        caption << " The press stopped";
        if (scan.Examined <= 90) {
            caption << " at " << scan.Examined << "°";
        }
        caption << ": " << Shortened(press.Fault().Message) << ".";
    }
    return std::move(caption.Text);
}

// The drawing's colours, each at least 3:1 against the white background.
constexpr const char* Ink = "#222";
constexpr const char* PassInk = "#1d4ed8";
constexpr const char* MissInk = "#6b6b6b";
constexpr const char* GapInk = "#b3261e";

// Writes a path's markup, and its points along the curves for pointing.
void Written(TMarkup& svg, TDrawnPath& drawn, const TSampled& s, const TScale& sx, const TScale& sy,
             double gapTop, double gapBottom) {
    const bool passing = drawn.Passes;
    svg << "<path id=\"Path" << drawn.Angle << "\" role=\"graphics-symbol\" fill=\"none\" stroke=\""
        << (passing ? PassInk : MissInk) << "\" stroke-width=\""
        << (passing ? "1.6" : "1.2\" stroke-dasharray=\"5 4") << "\" d=\"M";
    for (int i = 0; i < s.ArcCount; ++i) {
        const TArc& arc = s.Arcs[i];
        TPoint from{sx(arc.From.first), sy(arc.From.second)};
        const TPoint middle{sx((arc.From.first + arc.To.first) / 2), sy(arc.Middle)};
        TPoint to{sx(arc.To.first), sy(arc.To.second)};
        // At S each passes or misses on screen as in the list, however near its height
        // lies to an end of the gap.
        if (passing && gapBottom - gapTop >= 0.02) {
            TPoint& atS = i == 0 ? to : from;
            atS.Y = std::clamp(atS.Y, gapTop + 0.01, gapBottom - 0.01);
        }
        // The quadratic Bezier curve through the three points is the parabola itself.
        const TPoint control{middle.X * 2 - (from.X + to.X) / 2,
                             middle.Y * 2 - (from.Y + to.Y) / 2};
        if (i == 0) {
            svg << Pixels{from.X} << " " << Pixels{from.Y};
            drawn.Points.push_back(from);
        }
        svg << "Q" << Pixels{control.X} << " " << Pixels{control.Y} << " " << Pixels{to.X} << " "
            << Pixels{to.Y};
        // For pointing: points along the curve, its end exactly.
        constexpr int Steps = 16;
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

// Under a saved picture's plot, in words, from its top: the fields as the press read them, the
// caption (one text of lines, which reads as the caption itself), and the convention that the
// figures follow.
void WrittenNotes(TMarkup& svg, const TScanRecord& scan, std::string_view caption, char decimal,
                  double top) {
    constexpr double Left = 12;
    constexpr double Line = 16;
    constexpr std::size_t Characters = 88; // of 12 pixels' text, within the file's width
    constexpr std::size_t CaptionLines = 5;
    svg << "<g id=\"PictureNotes\" fill=\"" << Ink << "\" font-size=\"12\">";
    double y = top + Line;
    const auto line = [&](std::string_view text) {
        svg << "<tspan x=\"" << Pixels{Left} << "\" y=\"" << Pixels{y} << "\">" << XmlEscaped(text)
            << "</tspan>";
        y += Line;
    };
    if (scan.FieldsRead > 0) {
        const char* const names[] = {"V0 = ", "S = ", "H = "};
        const char* const units[] = {" m/s", " m", " m"};
        const double values[] = {scan.V0, scan.S, scan.H};
        TMarkup fields;
        for (int i = 0; i < scan.FieldsRead; ++i) {
            fields << (i > 0 ? ", " : "") << names[i] << NumberText(values[i], decimal) << units[i];
        }
        svg << "<text>";
        line(fields.Text);
        svg << "</text>";
    }
    svg << "<text id=\"PictureNotesCaption\">";
    const std::vector<std::string_view> lines = WrappedLines(caption, Characters);
    for (std::size_t i = 0; i < lines.size() && i < CaptionLines; ++i) {
        if (i + 1 == CaptionLines && lines.size() > CaptionLines) {
            line(std::string(lines[i]) + "…");
        } else {
            line(lines[i]);
        }
    }
    svg << "</text><text>";
    TMarkup convention;
    convention << "g = " << NumberText(G, decimal)
               << " m/s²; angles converted with π = " << NumberText(PI, decimal)
               << ", as the calculator does.";
    line(convention.Text);
    svg << "</text></g>";
}

} // namespace

std::string PathId(std::int32_t angle) {
    return "Path" + std::to_string(angle);
}

TPicture::TPicture(const TPressFound& press, double width, double plotHeight, char decimal,
                   bool file) {
    const TScanRecord& scan = press.Scan;
    const bool scanned = scan.FieldsRead == 3;
    Caption_ = CaptionOf(press, decimal);

    // The plot's area: room on the left for the heights' texts, below for the distances'.
    const double left = 66;
    const double right = width - 36;
    const double top = 16;
    const double bottom = plotHeight - 34;

    const std::vector<TAngleToDraw> angles =
        scanned ? AnglesToDraw(scan) : std::vector<TAngleToDraw>{};
    const Extended S = scan.S;
    const Extended H = scan.H;

    // The distances: up to where the drawn throws come down, within 2.5 S (a path that flies
    // on leaves at the right); S well inside. Without paths, 0 and S with room beside.
    Extended xLow = 0;
    Extended xHigh = 1;
    Extended yLow = 0;
    Extended yHigh = 1;
    std::vector<TSampled> sampled;
    if (!angles.empty()) { // a run: some L > 0, so S > 0
        Extended farthest = 0;
        sampled.reserve(angles.size());
        for (const TAngleToDraw& a : angles) {
            sampled.push_back(Measured(a, scan.V0, S));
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

    // Extended distances and heights to the picture's pixels: always finite, however large.
    const TScale sx{xLow, xHigh, left, right};
    const TScale sy{yLow, yHigh, bottom, top};

    TMarkup svg;
    svg.Text.reserve(16384);
    const double height = file ? FileHeight : plotHeight;
    const Pixels w{width};
    const Pixels h{height};
    svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " << w << " " << h
        << "\" width=\"" << w << "\" height=\"" << h
        << "\" role=\"graphics-document\" font-family=\"sans-serif\" font-size=\"11\">";
    svg << "<title>" << XmlEscaped(Caption_) << "</title>";
    svg << "<rect width=\"" << w << "\" height=\"" << h << "\" fill=\"#fff\"/>";

    // The axes, in metres: ticks, their texts and the ground at height 0.
    svg << "<g aria-hidden=\"true\" fill=\"" << Ink << "\" stroke=\"none\">";
    TMarkup lines;
    const int mostX = std::max(2, static_cast<int>((right - left) / 70));
    for (const TTick& tick : AxisTicks(xLow, xHigh, mostX, decimal)) {
        const Pixels x{sx(tick.Value)};
        lines << "M" << x << " " << Pixels{bottom} << "v5";
        svg << "<text x=\"" << x << "\" y=\"" << Pixels{bottom + 17} << "\" text-anchor=\"middle\">"
            << tick.Text << "</text>";
    }
    const int mostY = std::max(2, static_cast<int>((bottom - top) / 40));
    for (const TTick& tick : AxisTicks(yLow, yHigh, mostY, decimal)) {
        const Pixels y{sy(tick.Value)};
        lines << "M" << Pixels{left} << " " << y << "h-5";
        svg << "<text x=\"" << Pixels{left - 8} << "\" y=\"" << Pixels{sy(tick.Value) + 4}
            << "\" text-anchor=\"end\">" << tick.Text << "</text>";
    }
    svg << "<text x=\"" << Pixels{right} << "\" y=\"" << Pixels{plotHeight - 4}
        << "\" text-anchor=\"end\">distance, m</text>";
    svg << "<text x=\"" << Pixels{left - 8} << "\" y=\"10\" text-anchor=\"start\">height, m</text>";
    svg << "</g>";
    const Pixels ground{sy(0)};
    svg << "<path aria-hidden=\"true\" fill=\"none\" stroke=\"" << Ink
        << "\" stroke-width=\"1\" d=\"M" << Pixels{left} << " " << Pixels{bottom} << "H"
        << Pixels{right} << "M" << Pixels{left} << " " << Pixels{top} << "V" << Pixels{bottom}
        << lines << "M" << Pixels{left} << " " << ground << "H" << Pixels{right} << "\"/>";

    // The paths: the neighbours under the passing ones; at S each passes or misses on screen as
    // in the list, however near its height lies to an end of the gap.
    const double gapX = sx(S);
    const double gapBottom = sy(0);
    const double gapTop = sy(H);
    std::vector<TBox> boxes;
    std::vector<TPoint> anchors;
    const std::string atS = " m at S = " + NumberText(S, decimal) + " m; lands at ";
    for (const bool passing : {false, true}) {
        for (const TSampled& s : sampled) {
            if (s.Angle.Passes != passing || s.ArcCount == 0) {
                continue;
            }
            TDrawnPath drawn{s.Angle.Angle, passing, {}, {}};
            TMarkup name;
            name << s.Angle.Angle << (passing ? "°: height " : "°, does not pass: height ")
                 << NumberText(s.AtS, decimal) << atS << NumberText(s.Landing, decimal) << " m";
            drawn.Name = std::move(name.Text);
            Written(svg, drawn, s, sx, sy, gapTop, gapBottom);
            svg << "\"><title>" << XmlEscaped(drawn.Name) << "</title></path>";

            // Its label above its highest point, kept inside the plot.
            const TPoint peak =
                *std::min_element(drawn.Points.begin(), drawn.Points.end(),
                                  [](const TPoint& a, const TPoint& b) { return a.Y < b.Y; });
            const double labelWidth = 6.5 * static_cast<double>(Degrees(drawn.Angle).size() - 1);
            TBox box{std::clamp(peak.X - labelWidth / 2, left, right - labelWidth),
                     std::max(peak.Y - 16, top - 12), labelWidth, 13};
            boxes.push_back(box);
            anchors.push_back({box.Left + labelWidth / 2, box.Top + 10.5});
            Paths_.push_back(std::move(drawn));
        }
    }

    // The gap, its two ends open: no height on them passes.
    if (scanned) {
        const Pixels x{gapX};
        const Pixels y0{gapBottom};
        const Pixels y1{gapTop};
        const std::string name = "S = " + NumberText(S, decimal) +
                                 " m: the gap above 0 and below H = " + NumberText(H, decimal) +
                                 " m";
        svg << "<g id=\"PictureGap\" role=\"graphics-symbol\" stroke=\"" << GapInk
            << "\" stroke-width=\"2\"><title>" << XmlEscaped(name) << "</title><path d=\"M" << x
            << " " << y0 << "V" << y1 << "\" stroke-width=\"3\"/><circle cx=\"" << x << "\" cy=\""
            << y0 << "\" r=\"4\" fill=\"#fff\"/><circle cx=\"" << x << "\" cy=\"" << y1
            << "\" r=\"4\" fill=\"#fff\"/></g>";
        svg << "<text aria-hidden=\"true\" x=\"" << Pixels{gapX + 7} << "\" y=\""
            << Pixels{std::min(gapBottom, gapTop) - 7} << "\" fill=\"" << GapInk << "\">S</text>";
    }

    // The angles' labels: each run's ends first, then the rest of the passing angles, then the
    // neighbours; a label that would overlap one kept before it is left out.
    std::vector<std::size_t> priority;
    for (const int pass : {0, 1, 2}) {
        for (std::size_t i = 0; i < Paths_.size(); ++i) {
            const TDrawnPath& p = Paths_[i];
            const auto appended = [&](std::int32_t a) {
                return a >= 0 && a <= 90 && scan.Appended.test(static_cast<std::size_t>(a));
            };
            const bool end = p.Passes && (!appended(p.Angle - 1) || !appended(p.Angle + 1));
            if ((pass == 0 && end) || (pass == 1 && p.Passes && !end) || (pass == 2 && !p.Passes)) {
                priority.push_back(i);
            }
        }
    }
    const std::vector<bool> kept = ThinLabels(boxes, priority);
    // A white edge keeps each readable where it lies over the lines.
    svg << "<g aria-hidden=\"true\" text-anchor=\"middle\" stroke=\"#fff\" stroke-width=\"3\" "
           "paint-order=\"stroke\">";
    for (std::size_t i = 0; i < Paths_.size(); ++i) {
        if (kept[i]) {
            svg << "<text x=\"" << Pixels{anchors[i].X} << "\" y=\"" << Pixels{anchors[i].Y}
                << "\" fill=\"" << (Paths_[i].Passes ? PassInk : MissInk) << "\">"
                << Degrees(Paths_[i].Angle) << "</text>";
        }
    }
    svg << "</g>";
    if (file) {
        WrittenNotes(svg, scan, Caption_, decimal, plotHeight);
    }
    svg << "</svg>";
    Svg_ = std::move(svg.Text);
}

int TPicture::PathNear(TPoint point, double within) const {
    int nearest = -1;
    double best = within;
    for (std::size_t i = 0; i < Paths_.size(); ++i) {
        const std::vector<TPoint>& points = Paths_[i].Points;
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
        if (distance < best || (distance == best && nearest >= 0 && Paths_[i].Passes &&
                                !Paths_[static_cast<std::size_t>(nearest)].Passes)) {
            best = distance;
            nearest = static_cast<int>(i);
        }
    }
    return nearest;
}

} // namespace trajectory::picture
