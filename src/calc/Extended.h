// SPDX-License-Identifier: MIT
// The 80-bit extended type of the calculation, and the refusal of platforms that lack it.
#pragma once

#include <limits>

namespace trajectory {

// Every intermediate result of the calculation is extended precision: a 64-bit significand and
// the 15-bit exponent of the x87 format. IEEE binary128 has the same exponent range and a longer
// significand, so it serves too (only last bits change). A 64-bit long double does not: S * S
// overflows in double for |S| above about 1.3e154, and results would silently differ.
using Extended = long double;

static_assert(std::numeric_limits<Extended>::is_iec559,
              "long double must be an IEEE binary format");
static_assert(std::numeric_limits<Extended>::digits >= 64,
              "long double needs at least the 64-bit significand of the x87 extended format");
static_assert(std::numeric_limits<Extended>::max_exponent >= 16384 &&
                  std::numeric_limits<Extended>::min_exponent <= -16381,
              "long double needs at least the exponent range of the x87 extended format");

} // namespace trajectory
