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
    double From, To;     // the pixels of Low and High
    Extended Beyond = 1; // how many times From to To a value is drawn outside them at most

    [[gnu::noinline]] double operator()(Extended value) const noexcept {
        const auto fraction = static_cast<double>(
            std::clamp<Extended>((value - Low) / (High - Low), -Beyond, 1 + Beyond));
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

[[gnu::noinline]] std::string CaptionOf(const TPressFound& press, char decimal,
                                        explain::TLanguage language) {
    using explain::TText;
    const TScanRecord& scan = press.Scan;
    const std::string fault = press.Stopped() ? Shortened(press.Fault().Message) : std::string();
    if (scan.FieldsRead < 3) {
        const char* const fields[] = {"V0", "S", "H"};
        return explain::Fill(explain::Text(TText::PictureNotRead, language),
                             {fields[scan.FieldsRead], fault});
    }
    const auto count = static_cast<std::int32_t>(scan.Appended.count());
    const TText pattern = count == 0   ? TText::PictureCaptionNone
                          : count == 1 ? TText::PictureCaptionOne
                                       : TText::PictureCaptionMany;
    const std::string runs = Runs(scan);
    std::string caption = explain::Fill(explain::Text(pattern, language),
                                        {NumberText(scan.S, decimal), NumberText(scan.H, decimal),
                                         NumberText(scan.V0, decimal),
                                         count == 1 ? runs : std::to_string(count), runs});
    if (press.Stopped()) {
        caption += explain::Fill(
            explain::Text(scan.Examined <= 90 ? TText::PictureStoppedAt : TText::PictureStopped,
                          language),
            {std::to_string(scan.Examined), fault});
    }
    return caption;
}

// The drawing's colours, each at least 3:1 against the white background: the passing paths in
// turn in three, so that two neighbouring angles differ in more than their place.
constexpr const char* Ink = "#222";
constexpr const char* PassInks[] = {"#1d4ed8", "#0f766e", "#7c3aed"};
constexpr const char* MissInk = "#6b6b6b";
constexpr const char* GapInk = "#b3261e";

const char* InkOf(const TDrawnPath& path) noexcept {
    return path.Passes ? PassInks[path.Angle % 3] : MissInk;
}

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

// Writes a path's markup from its arcs, and its points along the curves for pointing. At S
// each passing path passes on screen as in the list, however near its height lies to an end of
// the gap: the arc's end at S is kept inside the gap's ends.
[[gnu::noinline]] void Written(TMarkup& svg, std::string_view id, TDrawnPath& drawn,
                               TPixelArcs& arcs, double gapX, double gapTop, double gapBottom,
                               double strokeScale) {
    const bool passing = drawn.Passes;
    svg << "<path id=\"" << id << "\" role=\"graphics-symbol\" fill=\"none\" stroke=\""
        << InkOf(drawn) << "\" stroke-width=\"" << Pixels{(passing ? 1.6 : 1.2) * strokeScale}
        << (passing ? "" : "\" stroke-dasharray=\"5 4") << "\" d=\"M";
    for (int i = 0; i < arcs.Count; ++i) {
        TPixelArc& arc = arcs.Arcs[i];
        if (passing && gapBottom - gapTop >= 0.02) {
            for (TPoint* end : {&arc.From, &arc.To}) {
                if (end->X == gapX) {
                    end->Y = std::clamp(end->Y, gapTop + 0.01, gapBottom - 0.01);
                }
            }
        }
        const TPoint from = arc.From;
        const TPoint to = arc.To;
        // The quadratic Bezier curve through the three points is the parabola itself.
        const TPoint control{arc.Middle.X * 2 - (from.X + to.X) / 2,
                             arc.Middle.Y * 2 - (from.Y + to.Y) / 2};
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

bool Overlap(const TBox& a, const TBox& b) noexcept {
    return a.Left < b.Left + b.Width && b.Left < a.Left + a.Width && a.Top < b.Top + b.Height &&
           b.Top < a.Top + a.Height;
}

// Whether the segment from a to b passes through the box (Liang and Barsky's clipping).
bool Crosses(const TBox& box, TPoint a, TPoint b) noexcept {
    double t0 = 0;
    double t1 = 1;
    const double dx = b.X - a.X;
    const double dy = b.Y - a.Y;
    const double p[] = {-dx, dx, -dy, dy};
    const double q[] = {a.X - box.Left, box.Left + box.Width - a.X, a.Y - box.Top,
                        box.Top + box.Height - a.Y};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0) {
                return false;
            }
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0) {
            t0 = std::max(t0, t);
        } else {
            t1 = std::min(t1, t);
        }
        if (t0 > t1) {
            return false;
        }
    }
    return true;
}

// Whether a path's polyline passes through the box: only its segments across the box's width.
[[gnu::noinline]] bool OnPath(const TBox& box, const std::vector<TPoint>& points) {
    if (points.size() < 2) {
        return false;
    }
    auto at = std::lower_bound(points.begin(), points.end(), box.Left,
                               [](const TPoint& p, double x) { return p.X < x; });
    if (at != points.begin()) {
        --at;
    }
    for (; at + 1 != points.end() && at->X <= box.Left + box.Width; ++at) {
        if (Crosses(box, *at, *(at + 1))) {
            return true;
        }
    }
    return false;
}

// Where the angles' labels go: in the order of priority, each at the first place along its own
// path, nearest the gap's distance first (where the paths part), beside the path and inside the
// plot, that lies on no path, on no label kept before it and not over the gap; a label with no
// such place is left out.
[[gnu::noinline]] std::vector<TLabel> PlacedLabels(const std::vector<TDrawnPath>& paths,
                                                   const std::vector<std::size_t>& priority,
                                                   TBox plot, TBox gap, double gapX,
                                                   double fontSize) {
    std::vector<TLabel> labels;
    std::vector<TPoint> places;
    for (std::size_t n = 0; n < priority.size(); ++n) {
        const TDrawnPath& path = paths[priority[n]];
        const double width = fontSize * (0.62 * (path.Angle < 10 ? 1 : 2) + 0.5);
        const double height = fontSize * 1.2; // the text's ascent and descent
        // The path's points from the gap's distance outwards, the nearer of the two sides first
        // (the points go forward, so that each side is in order already).
        const std::vector<TPoint>& points = path.Points;
        places.clear();
        std::size_t right = static_cast<std::size_t>(
            std::lower_bound(points.begin(), points.end(), gapX,
                             [](const TPoint& p, double x) { return p.X < x; }) -
            points.begin());
        std::size_t left = right;
        while (left > 0 || right < points.size()) {
            const bool takeRight =
                left == 0 ||
                (right < points.size() && points[right].X - gapX <= gapX - points[left - 1].X);
            places.push_back(takeRight ? points[right++] : points[--left]);
        }
        bool placed = false;
        for (const TPoint& p : places) {
            for (int away = 0; away < 2; ++away) {
                const double apart = away == 0 ? 2 : 6;
                const TBox candidates[] = {
                    {p.X + apart, p.Y - apart - height, width, height},
                    {p.X - apart - width, p.Y - apart - height, width, height},
                    {p.X + apart, p.Y + apart, width, height},
                    {p.X - apart - width, p.Y + apart, width, height}};
                for (const TBox& box : candidates) {
                    if (box.Left < plot.Left || box.Top < plot.Top ||
                        box.Left + box.Width > plot.Left + plot.Width ||
                        box.Top + box.Height > plot.Top + plot.Height || Overlap(box, gap)) {
                        continue;
                    }
                    const TBox margin{box.Left - 1, box.Top - 1, box.Width + 2, box.Height + 2};
                    const bool free =
                        std::none_of(labels.begin(), labels.end(),
                                     [&](const TLabel& l) { return Overlap(l.Box, margin); }) &&
                        std::none_of(paths.begin(), paths.end(), [&](const TDrawnPath& other) {
                            return &other != &path && OnPath(margin, other.Points);
                        });
                    if (free) {
                        labels.push_back({priority[n], box});
                        placed = true;
                        break;
                    }
                }
                if (placed) {
                    break;
                }
            }
            if (placed) {
                break;
            }
        }
    }
    return labels;
}

// The angles that are labelled, in order: each run's ends and every neighbour that did not pass.
[[gnu::noinline]] std::vector<std::size_t> LabelOrder(const std::vector<TDrawnPath>& paths,
                                                      const TScanRecord& scan) {
    const auto appended = [&](std::int32_t a) {
        return a >= 0 && a <= 90 && scan.Appended.test(static_cast<std::size_t>(a));
    };
    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        const TDrawnPath& p = paths[i];
        if (!p.Passes || !appended(p.Angle - 1) || !appended(p.Angle + 1)) {
            order.push_back(i);
        }
    }
    return order;
}

[[gnu::noinline]] void WrittenLabels(TMarkup& svg, const std::vector<TDrawnPath>& paths,
                                     const std::vector<TLabel>& labels, double fontSize) {
    // A white edge keeps each readable where it lies near the lines.
    svg << "<g aria-hidden=\"true\" stroke=\"#fff\" stroke-width=\"3\" paint-order=\"stroke\">";
    for (const TLabel& label : labels) {
        const TDrawnPath& path = paths[label.Path];
        svg << "<text x=\"" << Pixels{label.Box.Left} << "\" y=\""
            << Pixels{label.Box.Top + fontSize * 0.95} << "\" fill=\"" << InkOf(path) << "\">"
            << Degrees(path.Angle) << "</text>";
    }
    svg << "</g>";
}

// The gap at S, its two ends open (no height on them passes), marked S at the ground and H at
// its top.
[[gnu::noinline]] void WrittenGap(TMarkup& svg, std::string_view id, std::string_view name,
                                  double x, double bottom, double top) {
    svg << "<g id=\"" << id << "\" role=\"graphics-symbol\" stroke=\"" << GapInk
        << "\" stroke-width=\"2\"><title>" << XmlEscaped(name) << "</title><path d=\"M" << Pixels{x}
        << " " << Pixels{bottom} << "V" << Pixels{top} << "\" stroke-width=\"3\"/><circle cx=\""
        << Pixels{x} << "\" cy=\"" << Pixels{bottom} << "\" r=\"4\" fill=\"#fff\"/><circle cx=\""
        << Pixels{x} << "\" cy=\"" << Pixels{top} << "\" r=\"4\" fill=\"#fff\"/></g>";
    svg << "<g aria-hidden=\"true\" fill=\"" << GapInk
        << "\" font-weight=\"bold\" stroke=\"#fff\" stroke-width=\"3\" "
           "paint-order=\"stroke\"><text x=\""
        << Pixels{x - 7} << "\" y=\"" << Pixels{top + 4}
        << "\" text-anchor=\"end\">H</text><text x=\"" << Pixels{x + 7} << "\" y=\""
        << Pixels{bottom - 6} << "\">S</text></g>";
}

// The axes, in metres: ticks, their texts and the ground at height 0.
[[gnu::noinline]] void WrittenAxes(TMarkup& svg, const TScale& sx, const TScale& sy, TBox plot,
                                   char decimal, double fontSize, std::string_view across,
                                   std::string_view up, double textBottom) {
    const double left = plot.Left;
    const double right = plot.Left + plot.Width;
    const double top = plot.Top;
    const double bottom = plot.Top + plot.Height;
    svg << "<g aria-hidden=\"true\" fill=\"" << Ink << "\" stroke=\"none\">";
    TMarkup lines;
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
        svg << "<text x=\"" << Pixels{left - 8} << "\" y=\""
            << Pixels{sy(tick.Value) + fontSize / 3} << "\" text-anchor=\"end\">" << tick.Text
            << "</text>";
    }
    svg << "<text x=\"" << Pixels{right} << "\" y=\"" << Pixels{textBottom}
        << "\" text-anchor=\"end\">" << XmlEscaped(across) << "</text>";
    svg << "<text x=\"" << Pixels{4} << "\" y=\"" << Pixels{top - 6} << "\" text-anchor=\"start\">"
        << XmlEscaped(up) << "</text>";
    svg << "</g>";
    svg << "<path aria-hidden=\"true\" fill=\"none\" stroke=\"" << Ink
        << "\" stroke-width=\"1\" d=\"M" << Pixels{left} << " " << Pixels{bottom} << "H"
        << Pixels{right} << "M" << Pixels{left} << " " << Pixels{top} << "V" << Pixels{bottom}
        << lines << "M" << Pixels{left} << " " << Pixels{sy(0)} << "H" << Pixels{right} << "\"/>";
}

// Under a saved picture's plot, in words, from its top: the fields as the press read them, the
// caption (one text of lines, which reads as the caption itself), and the convention that the
// figures follow.
[[gnu::noinline]] void WrittenNotes(TMarkup& svg, const TScanRecord& scan, std::string_view caption,
                                    std::string_view convention, char decimal,
                                    explain::TLanguage language, double top) {
    constexpr double Left = 12;
    constexpr double Line = 16;
    constexpr std::size_t Characters = 88; // of 12 pixels' text, within the file's width
    constexpr std::size_t CaptionLines = 5;
    svg << "<g id=\"PictureNotes\" fill=\"" << Ink << "\" font-size=\"12\">";
    double y = top + Line;
    struct TLine {
        TMarkup& Svg;
        double& Y;
        [[gnu::noinline]] void operator()(std::string_view text) const {
            Svg << "<tspan x=\"" << Pixels{Left} << "\" y=\"" << Pixels{Y} << "\">"
                << XmlEscaped(text) << "</tspan>";
            Y += Line;
        }
    };
    const TLine line{svg, y};
    if (scan.FieldsRead > 0) {
        // The fields read: as many parts of the sentence that names all three, each with its
        // number.
        const std::string_view all = explain::Text(explain::TText::PictureFields, language);
        const double values[] = {scan.V0, scan.S, scan.H};
        std::string fields;
        std::size_t from = 0;
        for (int i = 0; i < scan.FieldsRead; ++i) {
            const std::size_t to = i == 2 ? all.size() : all.find(", ", from) + 2;
            const std::string number = NumberText(values[i], decimal);
            fields += explain::Fill(all.substr(from, to - from), {number, number, number});
            from = to;
        }
        if (fields.ends_with(", ")) {
            fields.resize(fields.size() - 2);
        }
        svg << "<text>";
        line(fields);
        svg << "</text>";
    }
    svg << "<text id=\"PictureNotesCaption\">";
    const std::vector<std::string_view> lines = WrappedLines(caption, Characters);
    for (std::size_t i = 0; i < lines.size() && i < CaptionLines; ++i) {
        line(lines[i]);
        if (i + 1 == CaptionLines && lines.size() > CaptionLines) {
            // The line cut short: its ellipsis inside its tspan.
            svg.Text.insert(svg.Text.size() - 8, "…");
        }
    }
    svg << "</text><text>";
    line(convention);
    svg << "</text></g>";
}

// The parabola of a sampled path between two distances, in a scale's pixels.
[[gnu::noinline]] TPixelArc PixelArc(const TSampled& s, Extended from, Extended to, Extended S,
                                     const TScale& sx, const TScale& sy) {
    const auto heightAt = [&](Extended x) {
        return x == S ? s.AtS : x == s.Landing ? Extended{0} : s.Path.HeightAt(x);
    };
    return {{sx(from), sy(heightAt(from))},
            {sx((from + to) / 2), sy(s.Path.HeightAt((from + to) / 2))},
            {sx(to), sy(heightAt(to))}};
}

} // namespace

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
    const TBox plot{left, top, right - left, bottom - top};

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
    if constexpr (InInset) {
        xLow = window->XLow;
        xHigh = window->XHigh;
        yLow = window->YLow;
        yHigh = window->YHigh;
    }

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
