// SPDX-License-Identifier: MIT
// The picture of a press, as markup and geometry, without a toolkit.
#include "Picture.h"

#include "PictureText.h"
#include "PressTable.h"
#include "Unicode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace trajectory::picture {
namespace {

TEST(PictureText, NumbersReadableAtEveryMagnitude) {
    const struct {
        Extended value;
        char decimal;
        const char* text;
    } cases[] = {
        {0, '.', "0"},
        {30, '.', "30"},
        {4.124081263576351L, '.', "4.124"},
        {4.124081263576351L, ',', "4,124"},
        {0.5479188142688138L, '.', "0.5479"},
        {-5, '.', "−5"},
        {12345, '.', "12345"},
        {1e306L, '.', "1×10³⁰⁶"},
        {1.5e307L, ',', "1,5×10³⁰⁷"},
        {5.0437e308L, '.', "5.044×10³⁰⁸"},
        {4.9406564584124654e-324L, '.', "4.941×10⁻³²⁴"},
        {0.00099996L, '.', "1×10⁻³"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NumberText(c.value, c.decimal), c.text);
    }
}

TEST(PictureText, AxisTicksStepOneTwoOrFiveTimesAPowerOfTen) {
    const struct {
        Extended low, high;
        int most;
        std::vector<std::string> texts;
    } cases[] = {
        {0, 40, 6, {"0", "10", "20", "30", "40"}},
        {0, 18.3L, 6, {"0", "5", "10", "15"}},
        {0, 0.0034L, 5, {"0", "0.001", "0.002", "0.003"}},
        {-30, 0, 4, {"−30", "−20", "−10", "0"}},
        {0, 5.3e308L, 6, {"0", "1×10³⁰⁸", "2×10³⁰⁸", "3×10³⁰⁸", "4×10³⁰⁸", "5×10³⁰⁸"}},
        {0, 2.5e306L, 4, {"0", "1×10³⁰⁶", "2×10³⁰⁶"}},
        {0, 1.2e-323L, 4, {"0", "5×10⁻³²⁴", "1×10⁻³²³"}},
        {0, 3.5e6L, 4, {"0", "1×10⁶", "2×10⁶", "3×10⁶"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> texts;
        for (const TTick& tick : AxisTicks(c.low, c.high, c.most, '.')) {
            EXPECT_GE(tick.Value, c.low);
            EXPECT_LE(tick.Value, c.high);
            texts.push_back(tick.Text);
        }
        EXPECT_EQ(texts, c.texts);
    }
}

TEST(PictureText, LabelsThinnedInTheirOrderOfPriority) {
    // Four labels in a row, each overlapping the next by half.
    const std::vector<TBox> boxes = {
        {0, 0, 10, 10}, {5, 0, 10, 10}, {10, 0, 10, 10}, {15, 0, 10, 10}};
    EXPECT_EQ(ThinLabels(boxes, {0, 1, 2, 3}), (std::vector<bool>{true, false, true, false}));
    EXPECT_EQ(ThinLabels(boxes, {3, 1, 0, 2}), (std::vector<bool>{false, true, false, true}));
}

TPressFound Pressed(std::string_view v0, std::string_view s, std::string_view h) {
    TPressFound found;
    try {
        ScanAndAppend(
            v0, s, h, [](const std::string&) {}, &found);
    } catch (const Exception&) {
    }
    return found;
}

// The picture agrees with the list: the passing paths are exactly the angles appended, each
// drawn strictly between the gap's ends at its distance, each neighbour that did not pass
// outside them or not reaching it; every coordinate is a finite number inside the picture.
TEST(Picture, PassingPathsAreTheListsAngles) {
    const struct {
        const char* v0;
        const char* s;
        const char* h;
        std::set<int> neighbours;
        const char* caption;
    } cases[] = {
        {"20",
         "30",
         "5",
         {23, 37, 63, 67},
         "16 angles pass the gap at S = 30 m, above 0 and below H = 5 m, at V0 = 20 m/s: 24°–36°, "
         "64°–66°."},
        {"-20", "30", "5", {23, 37, 63, 67}, nullptr},
        {"20", "10", "8", {7, 47}, nullptr},
        {"20", "30", "4.124081263576351", {23, 34, 64, 67}, nullptr},
        {"20", "30", "0.547918814268814", {23, 26}, nullptr},
        {"1", "5e-324", "1e-323", {26, 57}, nullptr},
        // 0 degrees is not drawn: it is below the ground at once.
        {"1e155",
         "1e306",
         "1e307",
         {85},
         "84 angles pass the gap at S = 1×10³⁰⁶ m, above 0 and below H = 1×10³⁰⁷ m, at V0 = "
         "1×10¹⁵⁵ m/s: 1°–84°. The press stopped at 90°: Floating point overflow."},
        {"1e-200",
         "1",
         "5",
         {},
         "No angle passes the gap at S = 1 m, above 0 and below H = 5 m, at V0 = 1×10⁻²⁰⁰ m/s. The "
         "press stopped at 0°: Floating point overflow."},
        {"0", "30", "5", {}, nullptr},
        {"20",
         "0",
         "5",
         {},
         "No angle passes the gap at S = 0 m, above 0 and below H = 5 m, at V0 = 20 m/s."},
        {"20", "-30", "5", {}, nullptr},
        {"20", "30", "-5", {}, nullptr},
        {"x", "30", "5", {}, "No paths: the press stopped at V0: \"x\" is an invalid float."},
        {"20", "30", "1e400", {}, "No paths: the press stopped at H: Floating point overflow."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.v0) + " / " + c.s + " / " + c.h);
        const TPressFound found = Pressed(c.v0, c.s, c.h);
        for (const double width : {532.0, 344.0}) {
            const TPicture picture(found, width, 330, '.');
            if (c.caption != nullptr) {
                EXPECT_EQ(picture.Caption(), c.caption);
            }
            EXPECT_EQ(picture.Svg().find("nan"), std::string::npos);
            EXPECT_EQ(picture.Svg().find("inf"), std::string::npos);
            std::set<int> passing;
            std::set<int> neighbours;
            for (const TDrawnPath& path : picture.Paths()) {
                (path.Passes ? passing : neighbours).insert(path.Angle);
                EXPECT_EQ(path.Name.rfind(std::to_string(path.Angle) + "°", 0), 0U) << path.Name;
                for (const TPoint& point : path.Points) {
                    ASSERT_TRUE(std::isfinite(point.X) && std::isfinite(point.Y));
                    EXPECT_GE(point.X, 0);
                    EXPECT_LE(point.X, width);
                    EXPECT_GE(point.Y, 0);
                    EXPECT_LE(point.Y, 330);
                }
            }
            std::set<int> appended;
            for (int a = 0; a <= 90; ++a) {
                if (found.Scan.Appended.test(static_cast<std::size_t>(a))) {
                    appended.insert(a);
                }
            }
            EXPECT_EQ(passing, appended);
            EXPECT_EQ(neighbours, c.neighbours);
        }
    }
}

// The gap's ends are the two circles of its group; at the gap's distance (its path's x) each
// passing path's point lies strictly between them, each other's not.
TEST(Picture, AtTheGapEachPathPassesAsInTheList) {
    for (const auto& fields : {std::vector<const char*>{"20", "30", "5"},
                               {"20", "30", "4.124081263576351"},
                               {"20", "30", "0.547918814268814"},
                               {"1e155", "1e306", "1e307"},
                               {"1", "5e-324", "1e-323"}}) {
        SCOPED_TRACE(std::string(fields[0]) + " / " + fields[1] + " / " + fields[2]);
        const TPicture picture(Pressed(fields[0], fields[1], fields[2]), 532, 330, '.');
        const std::string& svg = picture.Svg();
        const auto gap = svg.find("<g id=\"PictureGap\"");
        ASSERT_NE(gap, std::string::npos);
        std::vector<double> ends;
        double x = 0;
        for (auto at = svg.find("<circle cx=\"", gap); at != std::string::npos && ends.size() < 2;
             at = svg.find("<circle cx=\"", at + 1)) {
            x = std::stod(svg.substr(at + 12));
            ends.push_back(std::stod(svg.substr(svg.find("cy=\"", at) + 4)));
        }
        ASSERT_EQ(ends.size(), 2U);
        for (const TDrawnPath& path : picture.Paths()) {
            bool reached = false;
            for (const TPoint& point : path.Points) {
                if (point.X == x) {
                    reached = true;
                    const bool between = point.Y < ends[0] && point.Y > ends[1];
                    EXPECT_EQ(between, path.Passes) << path.Angle;
                }
            }
            EXPECT_TRUE(reached || !path.Passes) << path.Angle;
        }
    }
}

TEST(Picture, PointingFindsTheNearestPath) {
    const TPicture picture(Pressed("20", "30", "5"), 532, 330, '.');
    for (std::size_t i = 0; i < picture.Paths().size(); ++i) {
        const TDrawnPath& path = picture.Paths()[i];
        const TPoint& middle = path.Points[path.Points.size() / 2];
        const int found = picture.PathNear({middle.X, middle.Y + 0.1}, 12);
        ASSERT_GE(found, 0);
        // Paths cross: where they meet either is right, but it lies within a tenth of a pixel.
        const TDrawnPath& near = picture.Paths()[static_cast<std::size_t>(found)];
        EXPECT_TRUE(near.Angle == path.Angle || near.Passes) << path.Angle;
    }
    EXPECT_EQ(picture.PathNear({1, 1}, 12), -1);
}

// Whether every character of a text is one that XML 1.0 can hold: well-formed UTF-8 of tab, line
// feed, carriage return, U+0020 to U+D7FF, U+E000 to U+FFFD or U+10000 to U+10FFFF (the encoding
// itself keeps out the surrogates and what lies above).
std::string FirstNonXmlCharacter(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = Utf8SequenceLength(text.substr(i));
        const std::string_view c = text.substr(i, length);
        if (length == 0 || (length == 1 && c[0] < 0x20 && c != "\t" && c != "\n" && c != "\r") ||
            c == "\xEF\xBF\xBE" || c == "\xEF\xBF\xBF") {
            return "at byte " + std::to_string(i);
        }
        i += length;
    }
    return {};
}

// What a saved picture writes under its plot: each text of its notes, as the lines of its
// tspans.
std::vector<std::vector<std::string>> Notes(const std::string& svg) {
    std::vector<std::vector<std::string>> texts;
    const auto notes = svg.find("<g id=\"PictureNotes\"");
    if (notes == std::string::npos) {
        return texts;
    }
    const auto end = svg.find("</g>", notes);
    const std::string tspan = "<tspan x=\"12.00\" y=\"";
    for (auto text = svg.find("<text", notes); text < end; text = svg.find("<text", text + 1)) {
        const auto close = svg.find("</text>", text);
        std::vector<std::string> lines;
        for (auto line = svg.find(tspan, text); line < close; line = svg.find(tspan, line + 1)) {
            const auto from = svg.find("\">", line) + 2;
            lines.push_back(svg.substr(from, svg.find("</tspan>", from) - from));
            EXPECT_LE(std::stod(svg.substr(line + tspan.size())), FileHeight - 4) << lines.back();
        }
        texts.push_back(lines);
    }
    return texts;
}

std::size_t Characters(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++count) {
        i += std::max<std::size_t>(Utf8SequenceLength(text.substr(i)), 1);
    }
    return count;
}

// A field's text reaches the markup through the caption, which quotes it: the picture on the
// page and the saved one are well-formed XML whatever the text holds, each character that XML
// cannot hold replaced by U+FFFD, every other kept.
TEST(PictureFile, WellFormedWhateverAFieldHolds) {
    const struct {
        int field;
        std::string text;
        const char* quoted; // as the markup quotes it
    } cases[] = {
        {0, "1\uFFFE", "1\uFFFD"},
        {0, "\uFFFF2", "\uFFFD2"},
        {1, "3\x01\x1Fz", "3\uFFFD\uFFFDz"}, // control characters
        {2, std::string("4\0z", 3), "4\uFFFDz"},
        {0, "\xED\xA0\x80", "\uFFFD\uFFFD\uFFFD"},   // a surrogate's own encoding
        {0, "5\x80\xC0\xAF", "5\uFFFD\uFFFD\uFFFD"}, // a stray continuation, an overlong form
        {1, "\xF4\x90\x80\x80", "\uFFFD\uFFFD\uFFFD\uFFFD"}, // past U+10FFFF
        {0, "a&<>\"'", "a&amp;&lt;&gt;&quot;&#39;"},
        // What XML holds is kept as it is.
        {2, "\uFFFD\uFFFC\u0085\u00A0\U0001F600", "\uFFFD\uFFFC\u0085\u00A0\U0001F600"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.quoted);
        std::string fields[] = {"20", "30", "5"};
        fields[c.field] = c.text;
        const TPressFound found = Pressed(fields[0], fields[1], fields[2]);
        ASSERT_EQ(found.Scan.FieldsRead, c.field);
        const std::string quoted = std::string("&quot;") + c.quoted + "&quot; is an invalid float.";
        for (const TPicture& picture :
             {TPicture(found, 344, 330, '.'), TPicture::ForFile(found, '.')}) {
            const std::string& svg = picture.Svg();
            EXPECT_EQ(FirstNonXmlCharacter(svg), "");
            const auto title = svg.find("<title>");
            ASSERT_NE(title, std::string::npos);
            EXPECT_NE(svg.substr(title, svg.find("</title>") - title).find(quoted),
                      std::string::npos)
                << svg.substr(title, 200);
        }
        const std::vector<std::vector<std::string>> notes =
            Notes(TPicture::ForFile(found, '.').Svg());
        ASSERT_FALSE(notes.empty());
        std::string caption;
        for (const std::string& line : notes[notes.size() - 2]) {
            caption += line;
        }
        EXPECT_NE(caption.find(quoted), std::string::npos) << caption;
    }
}

// The saved picture is the same size on every screen, and says in words under its plot what
// the press read, what it found and the convention of the figures: the caption's lines read as
// the caption itself, each within the file's width.
TEST(PictureFile, ItsSizeAndTextUnderThePlot) {
    const std::string longWord(200, 'x');
    std::string longCyrillic;
    for (int i = 0; i < 100; ++i) {
        longCyrillic += "ж";
    }
    const struct {
        std::string v0, s, h;
        char decimal;
        std::vector<std::string> fields; // the line of the fields, where the press read any
        std::size_t captionLines;
    } cases[] = {
        {"20", "30", "5", '.', {"V0 = 20 m/s, S = 30 m, H = 5 m"}, 2},
        {"20.5", "30", "4.5", ',', {"V0 = 20,5 m/s, S = 30 m, H = 4,5 m"}, 2},
        {"-20", "30", "5", '.', {"V0 = −20 m/s, S = 30 m, H = 5 m"}, 2},
        {"1e155", "1e306", "1e307", '.', {"V0 = 1×10¹⁵⁵ m/s, S = 1×10³⁰⁶ m, H = 1×10³⁰⁷ m"}, 2},
        {"20", "30", "1e400", '.', {"V0 = 20 m/s, S = 30 m"}, 1},
        {"x", "30", "5", '.', {}, 1},
        {longWord, "30", "5", '.', {}, 2},
        // 76 characters in 115 bytes: one line.
        {"20", longCyrillic, "5", '.', {"V0 = 20 m/s"}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.v0.substr(0, 20) + " / " + c.s.substr(0, 20) + " / " + c.h);
        const TPressFound found = Pressed(c.v0, c.s, c.h);
        const TPicture file = TPicture::ForFile(found, c.decimal);
        EXPECT_EQ(file.Svg().rfind("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 "
                                   "640.00 520.00\" width=\"640.00\" height=\"520.00\"",
                                   0),
                  0U);
        const std::vector<std::vector<std::string>> notes = Notes(file.Svg());
        ASSERT_EQ(notes.size(), c.fields.empty() ? 2U : 3U);
        if (!c.fields.empty()) {
            EXPECT_EQ(notes[0], c.fields);
        }
        const std::vector<std::string>& caption = notes[notes.size() - 2];
        EXPECT_EQ(caption.size(), c.captionLines);
        std::string joined;
        for (const std::string& line : caption) {
            EXPECT_LE(Characters(line), 88U) << line;
            joined += line;
        }
        // The caption's markup as the page's picture's title holds it.
        const TPicture page(found, 532, 330, c.decimal);
        const auto title = page.Svg().find("<title>") + 7;
        EXPECT_EQ(joined, page.Svg().substr(title, page.Svg().find("</title>") - title));
        EXPECT_EQ(notes.back(),
                  std::vector<std::string>{std::string("g = 9") + c.decimal +
                                           "81 m/s²; angles converted with π = 3" + c.decimal +
                                           "14, as the calculator does."});
        // The plot is drawn as the page's would be at the file's width.
        const TPicture plot(found, FileWidth, FilePlotHeight, c.decimal);
        ASSERT_EQ(file.Paths().size(), plot.Paths().size());
        for (std::size_t i = 0; i < plot.Paths().size(); ++i) {
            EXPECT_EQ(file.Paths()[i].Name, plot.Paths()[i].Name);
        }
    }
}

// The curves of an SVG path's "d" as the markup writes them (a move, then quadratic Bezier
// curves), each sampled finely: the drawn path itself, not the points kept for pointing.
std::vector<TPoint> Curve(std::string_view d) {
    std::vector<double> numbers;
    std::string number;
    for (const char c : std::string(d) + " ") {
        if ((c >= '0' && c <= '9') || c == '.' || c == '-') {
            number += c;
        } else if (!number.empty()) {
            numbers.push_back(std::stod(number));
            number.clear();
        }
    }
    std::vector<TPoint> points;
    if (numbers.size() < 2) {
        return points;
    }
    TPoint from{numbers[0], numbers[1]};
    points.push_back(from);
    for (std::size_t i = 2; i + 3 < numbers.size() + 0; i += 4) {
        const TPoint control{numbers[i], numbers[i + 1]};
        const TPoint to{numbers[i + 2], numbers[i + 3]};
        for (int k = 1; k <= 400; ++k) {
            const double t = k / 400.0;
            const double u = 1 - t;
            points.push_back({u * u * from.X + 2 * t * u * control.X + t * t * to.X,
                              u * u * from.Y + 2 * t * u * control.Y + t * t * to.Y});
        }
        from = to;
    }
    return points;
}

// Each angle's drawn curve in a picture's markup, by the id that the markup gives its path.
std::map<int, std::vector<TPoint>> Curves(const std::string& svg, std::string_view prefix) {
    std::map<int, std::vector<TPoint>> curves;
    const std::string id = "<path id=\"" + std::string(prefix);
    for (auto at = svg.find(id); at != std::string::npos; at = svg.find(id, at + 1)) {
        const int angle = std::stoi(svg.substr(at + id.size()));
        const auto d = svg.find(" d=\"", at) + 4;
        curves[angle] = Curve(std::string_view(svg).substr(d, svg.find('"', d) - d));
    }
    return curves;
}

bool Inside(const TBox& box, const TPoint& p) {
    return p.X > box.Left && p.X < box.Left + box.Width && p.Y > box.Top &&
           p.Y < box.Top + box.Height;
}

// The gap's two ends (bottom, top) in a picture's markup, from the group of the given id, and
// its distance.
std::pair<double, std::vector<double>> GapEnds(const std::string& svg, std::string_view id) {
    std::vector<double> ends;
    double x = 0;
    const auto gap = svg.find("<g id=\"" + std::string(id) + "\"");
    if (gap == std::string::npos) {
        return {0, ends};
    }
    for (auto at = svg.find("<circle cx=\"", gap); at != std::string::npos && ends.size() < 2;
         at = svg.find("<circle cx=\"", at + 1)) {
        x = std::stod(svg.substr(at + 12));
        ends.push_back(std::stod(svg.substr(svg.find("cy=\"", at) + 4)));
    }
    return {x, ends};
}

// The labels: none lies on a drawn path other than its own, in the picture or in the inset;
// where the paths part anywhere, each run's two ends and every neighbour that did not pass is
// named in one of them; the rest as room allows.
TEST(PictureLabels, NeverOnAnotherPathAndEveryEndNamed) {
    const struct {
        const char* v0;
        const char* s;
        const char* h;
        bool everyEnd; // false: the low paths lie in one band from the launch to past S
    } cases[] = {
        {"20", "30", "5", true},
        {"30", "91", "0.5", true},
        {"20", "30", "0.547918814268814", true},
        {"20", "30", "4.124081263576351", true},
        {"1", "5e-324", "1e-323", true},
        {"-20", "30", "5", true},
        // None passes: the nearest misses (too slow, the three in one band near the launch).
        {"5", "30", "5", false},
        {"20", "30", "0.1", true},
        {"100", "10", "0.001", true},
        {"20", "10", "8", false},
        {"100", "10", "1000", false},
        {"1e155", "1e306", "1e307", false},
    };
    for (const auto& c : cases) {
        const TPressFound found = Pressed(c.v0, c.s, c.h);
        const auto appended = [&](int a) {
            return a >= 0 && a <= 90 && found.Scan.Appended.test(static_cast<std::size_t>(a));
        };
        for (const double width : {344.0, 532.0, 1100.0}) {
            SCOPED_TRACE(std::string(c.v0) + " / " + c.s + " / " + c.h + " at " +
                         std::to_string(width));
            TPicture picture(found, width, std::min(width * 0.62, 640.0), '.');
            picture.DrawInset(found, '.');
            std::set<int> named;
            const auto check = [&](const std::string& svg, std::string_view prefix,
                                   const std::vector<TDrawnPath>& paths,
                                   const std::vector<TLabel>& labels) {
                const std::map<int, std::vector<TPoint>> curves = Curves(svg, prefix);
                for (const TLabel& label : labels) {
                    const int angle = paths[label.Path].Angle;
                    named.insert(angle);
                    for (const auto& [other, curve] : curves) {
                        if (other == angle) {
                            continue;
                        }
                        for (const TPoint& p : curve) {
                            ASSERT_FALSE(Inside(label.Box, p))
                                << angle << "° on " << other << "° at " << p.X << ", " << p.Y;
                        }
                    }
                }
            };
            check(picture.Svg(), "Path", picture.Paths(), picture.Labels());
            check(picture.InsetSvg(), "InsetPath", picture.InsetPaths(), picture.InsetLabels());
            if (!c.everyEnd) {
                continue;
            }
            for (const TDrawnPath& path : picture.Paths()) {
                if (!path.Passes || !appended(path.Angle - 1) || !appended(path.Angle + 1)) {
                    EXPECT_TRUE(named.count(path.Angle)) << path.Angle << "° not named";
                }
            }
        }
    }
}

// A press that passes no angle draws what its table lists, its nearest misses, each dashed and
// named as an angle that does not pass: for a throw too slow to reach S, the one that lands
// farthest and one on either side, each coming down short of S; for a window between whole
// degrees, the degree on either side of each interval, each outside the gap's ends at S (0°,
// down at once, is not drawn).
TEST(Picture, WhereNoAnglePassesTheNearestMisses) {
    const struct {
        const char *v0, *s, *h;
        std::vector<int> angles;
        bool fallShort; // every miss comes down before S
    } cases[] = {
        {"5", "30", "5", {44, 45, 46}, true},
        {"20", "30", "0.1", {23, 24, 66, 67}, false},
        {"100", "10", "0.001", {1, 89, 90}, false},
    };
    for (const auto& c : cases) {
        const TPressFound found = Pressed(c.v0, c.s, c.h);
        ASSERT_TRUE(found.Scan.Appended.none());
        std::vector<int> listed;
        for (const explain::TShownAngle& a : explain::ShownAngles(found.Scan)) {
            if (a.Angle > 0) {
                listed.push_back(a.Angle);
            }
        }
        EXPECT_EQ(listed, c.angles);
        for (const double width : {344.0, 532.0, 1100.0}) {
            SCOPED_TRACE(std::string(c.v0) + " / " + c.s + " / " + c.h + " at " +
                         std::to_string(width));
            const TPicture picture(found, width, std::min(width * 0.62, 640.0), '.');
            const std::string& svg = picture.Svg();
            EXPECT_EQ(svg.find("nan"), std::string::npos);
            EXPECT_EQ(svg.find("inf"), std::string::npos);
            const auto [x, ends] = GapEnds(svg, "PictureGap");
            ASSERT_EQ(ends.size(), 2U);
            const std::map<int, std::vector<TPoint>> curves = Curves(svg, "Path");
            std::vector<int> drawn;
            for (const TDrawnPath& path : picture.Paths()) {
                drawn.push_back(path.Angle);
                EXPECT_FALSE(path.Passes);
                EXPECT_EQ(path.Name.rfind(std::to_string(path.Angle) + "°, does not pass: ", 0), 0U)
                    << path.Name;
                const auto tag = svg.find("<path id=\"" + PathId(path.Angle) + "\"");
                ASSERT_NE(tag, std::string::npos);
                EXPECT_LT(svg.find("stroke-dasharray=", tag), svg.find(" d=\"", tag));
                const std::vector<TPoint>& curve = curves.at(path.Angle);
                ASSERT_FALSE(curve.empty());
                if (c.fallShort) {
                    EXPECT_LT(curve.back().X, x) << path.Angle;
                }
                for (const TPoint& point : path.Points) {
                    if (point.X == x) {
                        EXPECT_FALSE(point.Y < ends[0] && point.Y > ends[1]) << path.Angle;
                    }
                }
            }
            EXPECT_EQ(drawn, c.angles);
            EXPECT_EQ(picture.Caption().rfind("No angle passes the gap", 0), 0U);
        }
    }
}

// The inset: drawn where the gap is small against the drawing or the paths are too close at it
// to tell apart, and only where magnifying parts them; its paths and gap named as the picture's,
// each passing path strictly inside the gap's ends there too, the paths a few pixels apart at S.
TEST(PictureInset, PresentExactlyWhenTheGapNeedsIt) {
    const struct {
        const char* v0;
        const char* s;
        const char* h;
        std::array<bool, 3> inset; // at 344, 532 and 1100 pixels
    } cases[] = {
        {"30", "91", "0.5", {true, true, true}}, // a 0.5 m gap under paths 25 m high
        // A gap a sixth of the paths' height: the paths too close in it, unless the plot is
        // as tall as on a wide screen.
        {"20", "30", "0.547918814268814", {true, true, false}},
        {"20", "30", "5", {}},           // 16 paths apart in a gap of a third
        {"100", "10", "1000", {}},       // paths together, but the gap is the plot
        {"1e155", "1e306", "1e307", {}}, // as large
        {"20", "30", "-5", {}},          // no gap
        {"x", "30", "5", {}},            // no press
        {"1e-200", "1", "5", {}},        // no path
    };
    for (const auto& c : cases) {
        const TPressFound found = Pressed(c.v0, c.s, c.h);
        const double widths[] = {344, 532, 1100};
        for (std::size_t w = 0; w < 3; ++w) {
            const double width = widths[w];
            SCOPED_TRACE(std::string(c.v0) + " / " + c.s + " / " + c.h + " at " +
                         std::to_string(width));
            TPicture picture(found, width, std::min(width * 0.62, 640.0), '.');
            picture.DrawInset(found, '.');
            ASSERT_EQ(!picture.InsetSvg().empty(), c.inset[w]);
            if (!c.inset[w]) {
                EXPECT_EQ(picture.InsetMagnification(), 0);
                continue;
            }
            const std::string& inset = picture.InsetSvg();
            EXPECT_GE(picture.InsetMagnification(), 2);
            EXPECT_EQ(inset.find("nan"), std::string::npos);
            EXPECT_EQ(inset.find("inf"), std::string::npos);
            // Named as the picture's.
            const auto title = [](const std::string& svg, std::string_view id) {
                const auto at = svg.find("<title>", svg.find("id=\"" + std::string(id) + "\"")) + 7;
                return svg.substr(at, svg.find("</title>", at) - at);
            };
            EXPECT_EQ(title(inset, "PictureInsetGap"), title(picture.Svg(), "PictureGap"));
            std::set<int> passing;
            for (const TDrawnPath& path : picture.InsetPaths()) {
                const auto same =
                    std::find_if(picture.Paths().begin(), picture.Paths().end(),
                                 [&](const TDrawnPath& p) { return p.Angle == path.Angle; });
                ASSERT_NE(same, picture.Paths().end());
                EXPECT_EQ(path.Name, same->Name);
                EXPECT_EQ(title(inset, InsetPathId(path.Angle)), XmlEscaped(path.Name));
                if (path.Passes) {
                    passing.insert(path.Angle);
                }
            }
            // Every passing angle, and at S each strictly inside the gap's ends, apart.
            EXPECT_EQ(passing.size(), found.Scan.Appended.count());
            const auto [x, ends] = GapEnds(inset, "PictureInsetGap");
            ASSERT_EQ(ends.size(), 2U);
            std::vector<double> atS;
            for (const TDrawnPath& path : picture.InsetPaths()) {
                for (const TPoint& point : path.Points) {
                    if (point.X == x) {
                        atS.push_back(point.Y);
                        EXPECT_EQ(point.Y < ends[0] && point.Y > ends[1], path.Passes)
                            << path.Angle;
                    }
                }
            }
            std::sort(atS.begin(), atS.end());
            for (std::size_t i = 1; i < atS.size(); ++i) {
                EXPECT_GE(atS[i] - atS[i - 1], 4) << i;
            }
        }
    }
}

// In the inset, pointing finds the inset's path, where the picture's paths through the small gap
// lie too close; a path's point at the gap is where it crosses S (or where it lands short of S).
TEST(Picture, PointingInTheInsetAndAtTheGap) {
    const TPressFound found = Pressed("30", "91", "0.5");
    TPicture picture(found, 532, 330, '.');
    picture.DrawInset(found, '.');
    ASSERT_FALSE(picture.InsetPaths().empty());
    const double insetX = GapEnds(picture.InsetSvg(), "PictureInsetGap").first;
    std::size_t pointed = 0;
    for (std::size_t i = 0; i < picture.InsetPaths().size(); ++i) {
        for (const TPoint& p : picture.InsetPaths()[i].Points) {
            if (p.X == insetX) {
                EXPECT_EQ(picture.InsetPathNear({p.X, p.Y + 0.5}, 3), static_cast<int>(i));
                ++pointed;
            }
        }
    }
    EXPECT_GE(pointed, found.Scan.Appended.count()); // every passing path, at least
    const auto [x, ends] = GapEnds(picture.Svg(), "PictureGap");
    for (std::size_t i = 0; i < picture.Paths().size(); ++i) {
        const TDrawnPath& path = picture.Paths()[i];
        const TPoint at = picture.AtGap(static_cast<int>(i));
        EXPECT_EQ(at.X, std::min(path.Points.back().X, x)) << path.Angle;
        if (at.X == x) {
            EXPECT_EQ(path.Passes, at.Y < ends[0] && at.Y > ends[1]) << path.Angle;
        }
    }
}

// The choice of one scale: a metre as long across (from the launch to the gap) as up (the gap's
// height), to the markup's hundredth of a pixel, however the press's ranges lie; every path of
// the picture as it was still drawn, within the picture. Without it, each axis fills the plot.
TEST(Picture, SameScaleOnBothAxes) {
    const struct {
        const char* v0;
        const char* s;
        const char* h;
    } cases[] = {
        {"20", "30", "5"},                 // wider than high: the heights' range grows
        {"30", "91", "0.5"},               // the same, with its inset
        {"100", "10", "1000"},             // far higher than wide: the plot made narrower
        {"1e155", "1e306", "1e307"},       // as large as a double goes
        {"20", "30", "4.124081263576351"}, // a path through the gap's top
    };
    for (const auto& c : cases) {
        const TPressFound found = Pressed(c.v0, c.s, c.h);
        const double S = std::stod(c.s);
        const double H = std::stod(c.h);
        for (const double width : {344.0, 532.0, 1100.0}) {
            SCOPED_TRACE(std::string(c.v0) + " / " + c.s + " / " + c.h + " at " +
                         std::to_string(width));
            const double height = std::min(width * 0.62, 640.0);
            const TPicture filled(found, width, height, '.');
            TPicture same(found, width, height, '.', TPictureStyle{{}, true});
            ASSERT_FALSE(same.Paths().empty());
            const auto [x, ends] = GapEnds(same.Svg(), "PictureGap");
            ASSERT_EQ(ends.size(), 2U);
            const double launch = same.Paths().front().Points.front().X; // distance 0
            const double up = (ends[0] - ends[1]) / H;                   // pixels a metre
            // Each of the three ends rounded to 0.01 pixel.
            EXPECT_NEAR(x - launch, S * up, 0.02 * (1 + S / H));
            std::vector<int> angles;
            for (const TDrawnPath& path : same.Paths()) {
                angles.push_back(path.Angle);
                for (const TPoint& p : path.Points) {
                    EXPECT_TRUE(p.X >= 0 && p.X <= width && p.Y >= 0 && p.Y <= height)
                        << path.Angle << "° at " << p.X << ", " << p.Y;
                }
            }
            std::vector<int> before;
            for (const TDrawnPath& path : filled.Paths()) {
                before.push_back(path.Angle);
            }
            EXPECT_EQ(angles, before);
            same.DrawInset(found, '.');
            if (!same.InsetSvg().empty()) {
                EXPECT_GE(same.InsetMagnification(), 2);
            }
        }
    }
    // Filling the plot, the press of 20, 30, 5 has more pixels to a metre up than across.
    const TPressFound found = Pressed("20", "30", "5");
    const TPicture filled(found, 532, 330, '.');
    const auto [x, ends] = GapEnds(filled.Svg(), "PictureGap");
    const double launch = filled.Paths().front().Points.front().X;
    EXPECT_GT((ends[0] - ends[1]) / 5, 1.2 * (x - launch) / 30);
}

// The words in the reader's language, with the numbers in the regional format; the saved
// picture's too.
TEST(Picture, WordsInTheReadersLanguage) {
    const TPressFound found = Pressed("20", "30", "5");
    const TPictureStyle russian{explain::TLanguage::Russian};
    const TPicture picture(found, 532, 330, ',', russian);
    EXPECT_EQ(picture.Caption(),
              "Промежуток при S = 30 м выше 0 и ниже H = 5 м при V0 = 20 м/с проходят углы "
              "(16): 24°–36°, 64°–66°.");
    EXPECT_EQ(picture.Convention(),
              "g = 9,81 м/с²; углы переведены в радианы с π = 3,14, как в калькуляторе.");
    EXPECT_EQ(picture.Paths().front().Name,
              "23°, не проходит: высота −0,2955 м при S = 30 м; падает на 29,32 м");
    EXPECT_NE(picture.Svg().find(">расстояние, м<"), std::string::npos);
    const TPicture file = TPicture::ForFile(found, ',', russian);
    EXPECT_NE(file.Svg().find(">V0 = 20 м/с, S = 30 м, H = 5 м<"), std::string::npos);
    const TPicture english(found, 532, 330, '.');
    EXPECT_EQ(english.Convention(), "g = 9.81 m/s²; angles converted with π = 3.14, as the "
                                    "calculator does.");
    const TPressFound narrow = Pressed("30", "91", "0.5");
    TPicture small(narrow, 532, 330, ',', russian);
    small.DrawInset(narrow, ',', russian);
    EXPECT_EQ(small.InsetSvg().find("<title>Промежуток у S, увеличение ×"),
              small.InsetSvg().find("<title>"));
}

} // namespace
} // namespace trajectory::picture
