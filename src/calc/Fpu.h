// SPDX-License-Identifier: MIT
// Floating-point environment of the program.
#pragma once

namespace trajectory {

// Sets round to nearest, keeps every floating-point exception masked (faults are found by
// explicit tests, never by traps) and, on x87, sets 64-bit precision control so that extended
// arithmetic carries its full significand. Called once at start-up, before anything computes.
void InitFloatingPoint();

} // namespace trajectory
