// SPDX-License-Identifier: MIT
#include "PassingWindow.h"

#include "AngleScan.h"
#include "Errors.h"
#include "NumberEntry.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace trajectory {
namespace {

constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double big = std::numeric_limits<double>::max();
constexpr double tiny = std::numeric_limits<double>::denorm_min();

struct Interval {
    double from, to;
};

// Windows worked by hand (to twelve digits, from the roots in tan a, converted with PI = 3.14).
TEST(PassingWindow, IntervalsWorkedByHand) {
    const struct {
        double v0, s, h;
        std::vector<Interval> intervals;
    } cases[] = {
        {20, 30, 5, {{23.69732761995, 36.19482676354}, {63.31794417841, 66.34832168676}}},
        // 82 lies outside the upper interval, where the true pi would put it inside.
        {20, 10, 8, {{7.101904576786, 46.70683162621}, {82.01823475064, 82.94374472993}}},
        {-20, 10, 8, {{7.101904576786, 46.70683162621}, {82.01823475064, 82.94374472993}}},
        // H above the highest point at S: the gap cuts nothing out.
        {20, 30, 100, {{23.69732761995, 66.34832168676}}},
        // Two slivers between whole degrees, the low one and the high one.
        {100, 10, 0.001, {{0.281182854062, 0.286915476048}, {89.7644663147, 89.7644664527}}},
        // Beyond 90, short of pi/2 = 90.0456 of these degrees, where the scan does not look.
        {1e155, 1e306, 1e307, {{0.0281178389048, 84.3604168002}, {90.0173921799, 90.0175314678}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.v0 << ", " << c.s << ", " << c.h);
        const TPassingWindow window = PassingWindow(c.v0, c.s, c.h);
        ASSERT_EQ(window.Kind, TWindowKind::Open);
        ASSERT_EQ(window.Count, static_cast<int>(c.intervals.size()));
        for (std::size_t i = 0; i < c.intervals.size(); ++i) {
            EXPECT_NEAR(static_cast<double>(window.Intervals[i].From), c.intervals[i].from, 1e-9);
            EXPECT_NEAR(static_cast<double>(window.Intervals[i].To), c.intervals[i].to, 1e-9);
        }
    }
}

TEST(PassingWindow, OddFieldsHaveAKindAndNoInterval) {
    const struct {
        double v0, s, h;
        TWindowKind kind;
    } cases[] = {
        {0, 30, 5, TWindowKind::NotThrown},
        {0, 0, 5, TWindowKind::NotThrown},
        {20, 0, 5, TWindowKind::NoDistance},
        {20, -30, 5, TWindowKind::NoDistance},
        {20, -tiny, 5, TWindowKind::NoDistance},
        {20, 30, 0, TWindowKind::NoGap},
        {20, 30, -1, TWindowKind::NoGap},
        {5, 30, 5, TWindowKind::TooSlow},
        {1e-200, 1, 5, TWindowKind::TooSlow},
        {tiny, big, big, TWindowKind::TooSlow},
        {inf, 30, 5, TWindowKind::NotNumbers},
        {20, -inf, 5, TWindowKind::NotNumbers},
        {20, 30, std::nan(""), TWindowKind::NotNumbers},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.v0 << ", " << c.s << ", " << c.h);
        const TPassingWindow window = PassingWindow(c.v0, c.s, c.h);
        EXPECT_EQ(window.Kind, c.kind);
        EXPECT_EQ(window.Count, 0);
    }
}

// The model has no scale of its own: multiplying S and H by f and V0 by sqrt(f) gives the same
// angles, from the smallest doubles to the largest, with every bound finite.
TEST(PassingWindow, SameAnglesAtEveryScale) {
    const TPassingWindow unit = PassingWindow(20, 30, 5);
    for (int power = -320; power <= 306; power += 2) {
        const double f = std::pow(10.0, power);
        SCOPED_TRACE(testing::Message() << "scale 1e" << power);
        const TPassingWindow scaled = PassingWindow(20 * std::pow(10.0, power / 2), 30 * f, 5 * f);
        ASSERT_EQ(scaled.Kind, TWindowKind::Open);
        ASSERT_EQ(scaled.Count, 2);
        for (std::size_t i = 0; i < 2; ++i) {
            // Below 1e-308 the fields themselves are denormal and lose digits.
            const double within = power < -300 ? 1e-2 : 1e-9;
            EXPECT_NEAR(static_cast<double>(scaled.Intervals[i].From),
                        static_cast<double>(unit.Intervals[i].From), within);
            EXPECT_NEAR(static_cast<double>(scaled.Intervals[i].To),
                        static_cast<double>(unit.Intervals[i].To), within);
        }
    }
    for (const auto& [v0, s, h] : {std::array{big, tiny, big}, std::array{big, big, big},
                                   std::array{big, tiny, tiny}, std::array{1e160, big, big}}) {
        const TPassingWindow window = PassingWindow(v0, s, h);
        ASSERT_EQ(window.Kind, TWindowKind::Open) << v0 << ", " << s << ", " << h;
        for (int i = 0; i < window.Count; ++i) {
            const TAngleInterval& interval = window.Intervals[static_cast<std::size_t>(i)];
            EXPECT_TRUE(std::isfinite(interval.From) && std::isfinite(interval.To));
            // Equal only where the high throws' sliver lies closer to pi/2 than the extended
            // format resolves there.
            EXPECT_LE(interval.From, interval.To);
            EXPECT_GT(interval.From, 0);
            EXPECT_LT(interval.To, 90.05L);
        }
    }
}

// A field's value as a text that number entry reads back to the same double.
std::string Text(double value) {
    char digits[32];
    // Seventeen significant digits read back to the same double (the page's C++ library has no
    // to_chars for floating point); the C locale writes them with a point.
    std::snprintf(digits, sizeof digits, "%.17g", value);
    return digits;
}

// A reproducible stream of doubles in [0, 1) on every platform (the standard distributions
// differ between libraries).
class Random {
public:
    explicit Random(std::uint64_t seed) : Engine(seed) {}
    double Uniform() { return static_cast<double>(Engine() >> 11) * 0x1p-53; }
    // log-uniform between 10^low and 10^high
    double Decades(double low, double high) {
        return std::pow(10.0, low + (high - low) * Uniform());
    }

private:
    std::mt19937_64 Engine;
};

// How far inside or outside an interval a whole degree must lie for the scan's verdict to be
// certain: the scan's own roundings (extended tan and cos, L rounded to double) move a bound by
// far less.
constexpr long double Margin = 1e-6L;

struct PressRun {
    TScanRecord record;
    bool stopped = false;
};

PressRun Press(double v0, double s, double h) {
    PressRun run;
    std::string text;
    try {
        AngleScan(Text(v0), Text(s), Text(h), text, &run.record);
    } catch (const EMathError&) {
        run.stopped = true; // an L beyond the double range: the angles before it were compared
    }
    return run;
}

// Every whole degree well inside the window is appended by the scan, and none well outside it:
// on random presses of every kind, with the speed, distance and height drawn over many
// decades, either sign, and scaled together far towards both ends of the double range.
TEST(PassingWindow, AgreesWithTheScanOnRandomPresses) {
    FormatSettings = {};
    Random random(20261231);
    int compared = 0;
    for (int press = 0; press < 3000; ++press) {
        double v0 = random.Decades(-0.5, 2.7);
        double s = random.Decades(-2, 4);
        double h = random.Decades(-3, 4);
        const double kind = random.Uniform();
        if (kind < 0.05) {
            s = -s;
        } else if (kind < 0.1) {
            h = -h;
        } else if (kind < 0.15) {
            v0 = -v0;
        } else if (kind < 0.35) {
            const int power = static_cast<int>(600 * random.Uniform()) - 300;
            const double f = std::pow(10.0, power);
            s *= f;
            h *= f;
            v0 *= std::pow(10.0, power / 2);
        }
        SCOPED_TRACE(testing::Message() << "press " << press << ": " << Text(v0) << ", " << Text(s)
                                        << ", " << Text(h));
        const PressRun run = Press(v0, s, h);
        ASSERT_EQ(run.record.FieldsRead, 3);
        const TPassingWindow window = PassingWindow(run.record.V0, run.record.S, run.record.H);
        if (window.Kind != TWindowKind::Open) {
            EXPECT_FALSE(run.record.Appended.any());
            continue;
        }
        for (int angle = 0; angle < run.record.Examined; ++angle) {
            bool inside = false;
            bool outside = true;
            for (int i = 0; i < window.Count; ++i) {
                const TAngleInterval& interval = window.Intervals[static_cast<std::size_t>(i)];
                inside = inside || (angle > interval.From + Margin && angle < interval.To - Margin);
                outside =
                    outside && (angle < interval.From - Margin || angle > interval.To + Margin);
            }
            const bool appended = run.record.Appended[static_cast<std::size_t>(angle)];
            if (inside) {
                EXPECT_TRUE(appended) << angle << "° lies inside the window";
            } else if (outside) {
                EXPECT_FALSE(appended) << angle << "° lies outside the window";
            }
            compared += inside || outside;
        }
    }
    EXPECT_GT(compared, 3000 * 40); // the presses are not all of the kinds without a window
}

// Just above the least speed the angle it names passes; just below it none does.
TEST(LeastPassingSpeed, IsWhereTheFirstWholeDegreePasses) {
    FormatSettings = {};
    const TLeastSpeed worked = LeastPassingSpeed(30, 5);
    ASSERT_TRUE(worked.Defined);
    EXPECT_EQ(worked.Angle, 45);
    EXPECT_NEAR(static_cast<double>(worked.From), 17.1551768663, 1e-9);
    EXPECT_TRUE(worked.Bounded);
    EXPECT_NEAR(static_cast<double>(worked.Below), 18.7940519719, 1e-9);
    // S tan 45° = 29.976 m below H: every speed above the least passes.
    EXPECT_FALSE(LeastPassingSpeed(30, 30).Bounded);

    for (const auto& [s, h] : {std::array{0.0, 5.0}, std::array{-30.0, 5.0}, std::array{30.0, 0.0},
                               std::array{30.0, inf}}) {
        EXPECT_FALSE(LeastPassingSpeed(s, h).Defined) << s << ", " << h;
    }

    Random random(7);
    for (int press = 0; press < 500; ++press) {
        const double s = random.Decades(-250, 250);
        const double h = s * random.Decades(-6, 1);
        SCOPED_TRACE(testing::Message() << Text(s) << ", " << Text(h));
        const TLeastSpeed least = LeastPassingSpeed(s, h);
        ASSERT_TRUE(least.Defined);
        EXPECT_EQ(least.Angle, 45);
        const long double above =
            least.Bounded ? std::sqrt(least.From * least.Below) : least.From * (1 + 1e-9L);
        const PressRun passing = Press(static_cast<double>(above), s, h);
        EXPECT_TRUE(passing.record.Appended[45]);
        const PressRun slower = Press(static_cast<double>(least.From * (1 - 1e-9L)), s, h);
        EXPECT_FALSE(slower.record.Appended.any());
        // Real angles near the true 45° (45.02 of these degrees) pass a little below it.
        EXPECT_EQ(PassingWindow(static_cast<double>(std::sqrt(G * s) * (1 - 1e-9L)), s, h).Kind,
                  TWindowKind::TooSlow);
    }
}

TScanRecord Record(double v0, double s, double h, std::int32_t examined = 91,
                   std::initializer_list<int> appended = {}) {
    TScanRecord record;
    record.FieldsRead = 3;
    record.V0 = v0;
    record.S = s;
    record.H = h;
    record.Examined = examined;
    for (const int angle : appended) {
        record.Appended.set(static_cast<std::size_t>(angle));
    }
    return record;
}

TEST(WhyNone, NamesTheReason) {
    TScanRecord unread = Record(20, 30, 5);
    unread.FieldsRead = 2;
    const struct {
        TScanRecord press;
        TNoneReason reason;
    } cases[] = {
        {Record(20, 30, 5, 91, {24, 25}), TNoneReason::SomePass},
        {unread, TNoneReason::NotRead},
        {Record(0, 30, 5, 0), TNoneReason::NotThrown},
        {Record(20, 0, 5), TNoneReason::NoDistance},
        {Record(20, 30, -1), TNoneReason::NoGap},
        {Record(5, 30, 5), TNoneReason::TooSlow},
        {Record(1e-200, 1, 5, 0), TNoneReason::TooSlow}, // stopped by an overflow at 0°
        {Record(100, 10, 0.001), TNoneReason::BetweenDegrees},
        // Stopped before the angles that pass (not a press the scan can make: it shows the rule).
        {Record(20, 30, 5, 10), TNoneReason::Stopped},
        // Stopped after them: those it compared failed, as they lie between whole degrees.
        {Record(1e155, 1e306, 0.001, 90), TNoneReason::BetweenDegrees},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.press.V0 << ", " << c.press.S << ", " << c.press.H);
        const TWhyNone why = WhyNone(c.press);
        EXPECT_EQ(why.Reason, c.reason);
        EXPECT_EQ(why.Least.Defined, c.reason == TNoneReason::TooSlow);
        if (c.reason == TNoneReason::Stopped) {
            EXPECT_EQ(why.StoppedAt, c.press.Examined);
        }
    }
}

} // namespace
} // namespace trajectory
