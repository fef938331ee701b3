// SPDX-License-Identifier: MIT
#include "Explain.h"

#include "Numbers.h"
#include "PassingWindow.h"

#include <cmath>
#include <cstddef>

namespace trajectory::explain {

namespace {

// An extended bound as the double nearest it on the side that its rounding keeps: a bound
// written down stays at or below the extended one, one written up at or above it.
double Bound(Extended value, TRounding rounding) noexcept {
    double bound = static_cast<double>(value);
    if (rounding == TRounding::Down && bound > value) {
        bound = std::nextafter(bound, -HUGE_VAL);
    } else if (rounding == TRounding::Up && bound < value) {
        bound = std::nextafter(bound, HUGE_VAL);
    }
    return bound;
}

// The window's intervals, each written outwards (its start down, its end up to 0.01°), so that
// the written interval holds the real one: "between 23.69° and 36.20° and between ...".
std::string Intervals(const TPassingWindow& window, TLanguage language, char decimal) {
    std::string text;
    for (int i = 0; i < window.Count; ++i) {
        const TAngleInterval& interval = window.Intervals[static_cast<std::size_t>(i)];
        if (i > 0) {
            text += Text(TText::IntervalJoin, language);
        }
        text += Fill(Text(TText::Interval, language),
                     {DegreesText(Bound(interval.From, TRounding::Down), TRounding::Down, decimal),
                      DegreesText(Bound(interval.To, TRounding::Up), TRounding::Up, decimal)});
    }
    return text;
}

// The appended angles as runs: "24–36, 64–66", "45".
std::string Runs(const TScanRecord& press, TLanguage language) {
    std::string text;
    for (std::size_t angle = 0; angle < press.Appended.size(); ++angle) {
        if (!press.Appended[angle] || (angle > 0 && press.Appended[angle - 1])) {
            continue;
        }
        std::size_t last = angle;
        while (last + 1 < press.Appended.size() && press.Appended[last + 1]) {
            ++last;
        }
        if (!text.empty()) {
            text += Text(TText::RunJoin, language);
        }
        text += std::to_string(angle);
        if (last > angle) {
            text += Text(TText::RunDash, language);
            text += std::to_string(last);
        }
    }
    return text;
}

std::string TooSlow(const TScanRecord& press, const TLeastSpeed& least, TLanguage language,
                    char decimal) {
    const std::string v0 = FieldText(press.V0, decimal);
    const std::string s = FieldText(press.S, decimal);
    const std::string angle = std::to_string(least.Angle);
    // The least speed written up, so that the speed written passes; when that is already beyond
    // the speeds at which the angle stays below H, both ends of the narrow range instead.
    const double up = Bound(least.From, TRounding::Up);
    const std::string from = MeasureText(up, TRounding::Up, decimal);
    if (least.Bounded && !(MeasureValue(up, TRounding::Up) < least.Below)) {
        return Fill(
            Text(TText::TooSlowNarrow, language),
            {v0, s, MeasureText(Bound(least.From, TRounding::Down), TRounding::Down, decimal),
             MeasureText(Bound(least.Below, TRounding::Up), TRounding::Up, decimal), angle});
    }
    return Fill(Text(TText::TooSlow, language), {v0, s, from, angle});
}

} // namespace

TSentence ExplainPress(const TScanRecord& press, TLanguage language, char decimal) {
    const TWhyNone why = WhyNone(press);
    TSentence sentence{{}, LanguageTag(language)};
    switch (why.Reason) {
    case TNoneReason::SomePass: {
        const TPassingWindow window = PassingWindow(press.V0, press.S, press.H);
        // A whole degree that the scan's roundings pass on the very bound of a window that
        // has no inside (V0^2 = G S to the last bit) has no interval to write.
        sentence.Text = window.Count > 0
                            ? Fill(Text(TText::Passes, language),
                                   {Intervals(window, language, decimal), Runs(press, language)})
                            : Fill(Text(TText::PassesAt, language), {Runs(press, language)});
        break;
    }
    case TNoneReason::BetweenDegrees:
        sentence.Text =
            Fill(Text(TText::BetweenDegrees, language), {Intervals(why.Window, language, decimal)});
        break;
    case TNoneReason::TooSlow:
        sentence.Text = TooSlow(press, why.Least, language, decimal);
        break;
    case TNoneReason::NotThrown:
        sentence.Text = Text(TText::NotThrown, language);
        break;
    case TNoneReason::NoDistance:
        sentence.Text =
            press.S == 0 ? std::string(Text(TText::AtZeroDistance, language))
                         : Fill(Text(TText::BehindLaunch, language), {FieldText(press.S, decimal)});
        break;
    case TNoneReason::NoGap:
        sentence.Text = Fill(Text(TText::NoGap, language), {FieldText(press.H, decimal)});
        break;
    case TNoneReason::Stopped:
        sentence.Text = Fill(Text(TText::Stopped, language), {std::to_string(why.StoppedAt)});
        break;
    case TNoneReason::NotRead:
        sentence.Text = Text(TText::NotRead, language);
        break;
    }
    return sentence;
}

} // namespace trajectory::explain
