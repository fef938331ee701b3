// SPDX-License-Identifier: MIT
#include "PathFigures.h"

#include "AngleScan.h"
#include "NumberEntry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace trajectory {
namespace {

// Figures worked by hand to twelve digits, with tan and cos of the calculator's radians (66° is
// 66 * 3.14 / 180 = 1.151333... rad) and g = 9.81. With the true pi the height at S at 66° for
// 20, 30, 5 would be 0.6705 m.
struct Worked {
    int angle;
    double v0, s, h;
    double heightAtS, timeToS, apexHeight, apexDistance, flightTime, landing;
    TAtGap atGap;
};

const Worked worked[] = {
    {66, 20, 30, 5, 0.739363445593, 3.68305983904, 17.0057308581, 15.1666835236, 3.72398686514,
     30.3333670471, TAtGap::Through},
    {45, 20, 30, 5, 7.92118263864, 2.12047621565, 10.1855624189, 20.3873533727, 2.8820598618,
     40.7747067454, TAtGap::NotBelowH},
    // A speed's sign is its direction along the ground, which the model squares away.
    {45, -20, 30, 5, 7.92118263864, 2.12047621565, 10.1855624189, 20.3873533727, 2.8820598618,
     40.7747067454, TAtGap::NotBelowH},
    {0, 20, 30, 5, -11.03625, 1.5, 0, 0, 0, 0, TAtGap::NotAboveGround},
    // 90 is 1.57 rad, short of upright: the path still moves ahead, 6.5 cm before it lands.
    {90, 20, 30, 5, -17365921.834, 1883.6489845, 20.3873469085, 0.0324699881037, 4.07747067454,
     0.0649399762074, TAtGap::NotAboveGround},
};

void ExpectNear(long double actual, double expected, const char* what) {
    EXPECT_NEAR(static_cast<double>(actual), expected, 1e-10 * std::fmax(1, std::fabs(expected)))
        << what;
}

TEST(PathFigures, AgreeWithFiguresWorkedByHand) {
    for (const Worked& w : worked) {
        SCOPED_TRACE(testing::Message()
                     << w.angle << "° for " << w.v0 << ", " << w.s << ", " << w.h);
        const TPathFigures f = PathFigures(w.angle, w.v0, w.s, w.h);
        ASSERT_TRUE(f.Defined);
        EXPECT_EQ(f.Angle, w.angle);
        ExpectNear(f.HeightAtS, w.heightAtS, "height at S");
        ExpectNear(f.AboveGround, w.heightAtS, "margin to the ground");
        ExpectNear(f.BelowH, w.h - w.heightAtS, "margin to H");
        ExpectNear(f.TimeToS, w.timeToS, "time to S");
        ExpectNear(f.ApexHeight, w.apexHeight, "apex height");
        ExpectNear(f.ApexDistance, w.apexDistance, "apex distance");
        ExpectNear(f.FlightTime, w.flightTime, "time of flight");
        ExpectNear(f.Landing, w.landing, "landing");
        EXPECT_EQ(f.AtGap, w.atGap);
    }
}

// The height at S is the scan's own, to the bit, and so is its verdict, at every angle; the
// figures of the path that the scan kept are those of a path made anew, to the bit.
TEST(PathFigures, HeightAndVerdictAreTheScans) {
    const struct {
        const char *v0, *s, *h;
    } presses[] = {{"20", "30", "5"},     {"20", "10", "8"},          {"30", "91", "0.5"},
                   {"100", "10", "1000"}, {"5", "30", "5"},           {"20", "-30", "5"},
                   {"20", "30", "-1"},    {"1e155", "1e300", "1e307"}};
    FormatSettings = {};
    for (const auto& p : presses) {
        SCOPED_TRACE(testing::Message() << p.v0 << ", " << p.s << ", " << p.h);
        std::string text;
        TScanRecord record;
        TPaths paths;
        AngleScan(p.v0, p.s, p.h, text, &record, &paths);
        for (int angle = 0; angle <= 90; ++angle) {
            const TPathFigures f = PathFigures(angle, record.V0, record.S, record.H);
            EXPECT_EQ(f.HeightAtS, TPath(angle, record.V0).HeightAt(record.S)) << angle;
            EXPECT_EQ(f.AtGap == TAtGap::Through, record.Appended[static_cast<std::size_t>(angle)])
                << angle;
            const TPathFigures kept = PathFigures(paths[static_cast<std::size_t>(angle)], angle,
                                                  record.V0, record.S, record.H);
            EXPECT_EQ(kept.AtGap, f.AtGap) << angle;
            const long double made[] = {f.HeightAtS,    f.BelowH,     f.TimeToS, f.ApexHeight,
                                        f.ApexDistance, f.FlightTime, f.Landing};
            const long double from[] = {kept.HeightAtS,  kept.BelowH,       kept.TimeToS,
                                        kept.ApexHeight, kept.ApexDistance, kept.FlightTime,
                                        kept.Landing};
            for (std::size_t i = 0; i < std::size(made); ++i) {
                EXPECT_EQ(made[i], from[i]) << angle << ", " << i;
            }
        }
    }
}

// Where the body is not thrown, or the angle or a field is not one of a press, nothing is
// figured; every other case, down to the least and up to the largest doubles, is finite.
TEST(PathFigures, UndefinedOrFinite) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    constexpr double big = std::numeric_limits<double>::max();
    constexpr double tiny = std::numeric_limits<double>::denorm_min();
    const struct {
        int angle;
        double v0, s, h;
        bool defined;
    } cases[] = {
        {45, 0, 30, 5, false},      {45, 20, inf, 5, false},    {45, std::nan(""), 30, 5, false},
        {-1, 20, 30, 5, false},     {91, 20, 30, 5, false},     {45, 20, 0, 5, true},
        {45, 20, -30, 5, true},     {90, tiny, big, big, true}, {1, big, tiny, -big, true},
        {90, big, big, tiny, true}, {0, tiny, -big, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.angle << "° for " << c.v0 << ", " << c.s << ", " << c.h);
        const TPathFigures f = PathFigures(c.angle, c.v0, c.s, c.h);
        EXPECT_EQ(f.Defined, c.defined);
        for (const long double figure : {f.HeightAtS, f.AboveGround, f.BelowH, f.TimeToS,
                                         f.ApexHeight, f.ApexDistance, f.FlightTime, f.Landing}) {
            EXPECT_TRUE(std::isfinite(figure));
            if (!c.defined) {
                EXPECT_EQ(figure, 0);
            }
        }
    }
}

} // namespace
} // namespace trajectory
