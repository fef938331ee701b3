// SPDX-License-Identifier: MIT
#include "PictureLabels.h"

#include <algorithm>

namespace trajectory::picture {

namespace {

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

// The box around a path's points, grown by far more than the rounding of the clipping's
// arithmetic: a box that misses it lies on none of the path's segments.
TBox Around(const std::vector<TPoint>& points) noexcept {
    constexpr double Slack = 1e-6;
    double left = points.empty() ? 0 : points.front().X;
    double right = left;
    double top = points.empty() ? 0 : points.front().Y;
    double bottom = top;
    for (const TPoint& p : points) {
        left = std::min(left, p.X);
        right = std::max(right, p.X);
        top = std::min(top, p.Y);
        bottom = std::max(bottom, p.Y);
    }
    return {left - Slack, top - Slack, right - left + 2 * Slack, bottom - top + 2 * Slack};
}

} // namespace

std::vector<std::size_t> LabelOrder(const std::vector<TDrawnPath>& paths, const TScanRecord& scan) {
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

std::vector<TLabel> PlacedLabels(const std::vector<TDrawnPath>& paths,
                                 const std::vector<std::size_t>& priority, TBox plot, TBox gap,
                                 double gapX, double fontSize) {
    std::vector<TLabel> labels;
    std::vector<TPoint> places;
    std::vector<TBox> around(paths.size());
    for (std::size_t i = 0; i < paths.size(); ++i) {
        around[i] = Around(paths[i].Points);
    }
    // A place is free of the paths when it lies on none but its own. The path that took the
    // last place is asked first: the places along a path go a few pixels at a time, and where
    // one lies on another path, the next mostly lies on the same.
    std::size_t blocking = 0;
    const auto onOther = [&](const TBox& box, std::size_t own, std::size_t i) {
        return i != own && Overlap(box, around[i]) && OnPath(box, paths[i].Points);
    };
    const auto freeOfPaths = [&](const TBox& box, std::size_t own) {
        if (blocking < paths.size() && onOther(box, own, blocking)) {
            return false;
        }
        for (std::size_t i = 0; i < paths.size(); ++i) {
            if (i != blocking && onOther(box, own, i)) {
                blocking = i;
                return false;
            }
        }
        return true;
    };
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
                        freeOfPaths(margin, priority[n]);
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

} // namespace trajectory::picture
