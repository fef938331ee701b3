// SPDX-License-Identifier: MIT
#include "PassingWindow.h"

#include <cmath>
#include <optional>

namespace trajectory {

bool TPassingWindow::HoldsWholeDegree(std::int32_t from) const noexcept {
    for (int i = 0; i < Count; ++i) {
        const TAngleInterval& interval = Intervals[static_cast<std::size_t>(i)];
        // The first whole degree above From, if it is below To and 90.
        Extended first = std::floor(interval.From) + 1;
        if (first < from) {
            first = from;
        }
        if (first < interval.To && first <= 90) {
            return true;
        }
    }
    return false;
}

TPassingWindow PassingWindow(double v0, double s, double h) noexcept {
    TPassingWindow window;
    if (!std::isfinite(v0) || !std::isfinite(s) || !std::isfinite(h)) {
        window.Kind = TWindowKind::NotNumbers;
        return window;
    }
    if (v0 == 0) {
        window.Kind = TWindowKind::NotThrown;
        return window;
    }
    if (!(s > 0)) {
        window.Kind = TWindowKind::NoDistance;
        return window;
    }
    if (!(h > 0)) {
        window.Kind = TWindowKind::NoGap;
        return window;
    }
    const Extended squared = static_cast<Extended>(v0) * v0;
    const Extended reach = G * s; // V0^2 that just reaches S, at 45 degrees of true pi
    if (!(squared > reach)) {
        window.Kind = TWindowKind::TooSlow;
        return window;
    }
    window.Kind = TWindowKind::Open;
    const auto degrees = [](Extended u) { return CalculatorDegrees(std::atan(u)); };
    const Extended r = squared / reach;
    // The roots of each quadratic: the larger by the sum, the smaller from the product, so
    // that neither loses its digits to a cancellation.
    const Extended high = r + std::sqrt((r - 1) * (r + 1));
    const Extended low = 1 / high;
    const Extended c = 1 + 2 * r * (h / s);
    const Extended discriminant = r * r - c;
    if (discriminant <= 0) {
        window.Count = 1;
        window.Intervals[0] = {degrees(low), degrees(high)};
        return window;
    }
    const Extended upper = r + std::sqrt(discriminant);
    const Extended lower = c / upper;
    window.Count = 2;
    window.Intervals[0] = {degrees(low), degrees(lower)};
    window.Intervals[1] = {degrees(upper), degrees(high)};
    return window;
}

TLeastSpeed LeastPassingSpeed(double s, double h) noexcept {
    TLeastSpeed least;
    if (!std::isfinite(s) || !std::isfinite(h) || !(s > 0) || !(h > 0)) {
        return least;
    }
    Extended best = 0;
    for (std::int32_t angle = 1; angle <= 90; ++angle) {
        const Extended x = Radians(angle);
        const Extended cosine = std::cos(x);
        const Extended squared = G * s / (2 * std::tan(x) * cosine * cosine);
        if (!least.Defined || squared < best) {
            least.Defined = true;
            least.Angle = angle;
            best = squared;
        }
    }
    least.From = std::sqrt(best);
    const Extended x = Radians(least.Angle);
    const Extended cosine = std::cos(x);
    const Extended top = s * std::tan(x); // the height at S as the speed grows without end
    least.Bounded = top > h;
    if (least.Bounded) {
        least.Below = std::sqrt(G * s * s / (2 * cosine * cosine * (top - h)));
    }
    return least;
}

namespace {

// Why no angle passes a window that holds none, by its kind; nothing for an open window, where
// the press's record tells.
std::optional<TNoneReason> ClosedWindowReason(TWindowKind kind) noexcept {
    switch (kind) {
    case TWindowKind::Open:
        return std::nullopt;
    case TWindowKind::NotNumbers: // not from converted fields, which are finite
        return TNoneReason::NotRead;
    case TWindowKind::NotThrown:
        return TNoneReason::NotThrown;
    case TWindowKind::NoDistance:
        return TNoneReason::NoDistance;
    case TWindowKind::NoGap:
        return TNoneReason::NoGap;
    case TWindowKind::TooSlow:
        return TNoneReason::TooSlow;
    }
    return TNoneReason::NotRead; // no kind of window
}

} // namespace

TWhyNone WhyNone(const TScanRecord& press) noexcept {
    TWhyNone why;
    if (press.Appended.any()) {
        why.Reason = TNoneReason::SomePass;
    } else if (press.FieldsRead < 3) {
        why.Reason = TNoneReason::NotRead;
    } else {
        why.Window = PassingWindow(press.V0, press.S, press.H);
        if (const std::optional<TNoneReason> closed = ClosedWindowReason(why.Window.Kind)) {
            why.Reason = *closed;
        } else if (press.Examined < 91 && why.Window.HoldsWholeDegree(press.Examined)) {
            why.Reason = TNoneReason::Stopped;
            why.StoppedAt = press.Examined;
        } else {
            why.Reason = TNoneReason::BetweenDegrees;
        }
    }
    if (why.Reason == TNoneReason::TooSlow) {
        why.Least = LeastPassingSpeed(press.S, press.H);
    }
    return why;
}

} // namespace trajectory
