// SPDX-License-Identifier: MIT
#include "PathFigures.h"

#include "AngleScan.h"

#include <cmath>

namespace trajectory {

TPathFigures PathFigures(std::int32_t angle, double v0, double s, double h) noexcept {
    return PathFigures(TPath(angle, v0), angle, v0, s, h);
}

TPathFigures PathFigures(const TPath& path, std::int32_t angle, double v0, double s,
                         double h) noexcept {
    TPathFigures figures;
    figures.Angle = angle;
    if (angle < 0 || angle > 90 || v0 == 0 || !std::isfinite(v0) || !std::isfinite(s) ||
        !std::isfinite(h)) {
        return figures;
    }
    figures.Defined = true;
    const Extended tangent = path.Tangent();
    const Extended vx = std::fabs(path.Speed());
    const Extended d = path.Divisor();

    // The scan's own height; it divides by d, which is not 0 for any nonzero double speed.
    figures.HeightAtS = path.HeightAt(s);
    figures.AboveGround = figures.HeightAtS;
    figures.BelowH = h - figures.HeightAtS;
    // The scan stores L as a double; one beyond the double range stops the scan with an
    // overflow, and lies by its sign below the ground or above any H.
    const double stored = static_cast<double>(figures.HeightAtS);
    if (!(stored > 0)) {
        figures.AtGap = TAtGap::NotAboveGround;
    } else if (!(stored < h)) {
        figures.AtGap = TAtGap::NotBelowH;
    } else {
        figures.AtGap = TAtGap::Through;
    }

    figures.TimeToS = s / vx;
    figures.ApexDistance = tangent * d / (2 * G);
    figures.ApexHeight = tangent * figures.ApexDistance / 2;
    figures.Landing = path.LandingDistance();
    figures.FlightTime = 2 * tangent * vx / G;
    return figures;
}

} // namespace trajectory
