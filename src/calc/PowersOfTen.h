// SPDX-License-Identifier: MIT
// Powers of ten in extended precision: for reading a number's exponent and for writing numbers.
#pragma once

#include "Extended.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace trajectory {

inline constexpr int LargestPowerOfTen = 4932; // 1e4933 is beyond the extended range

// Powers of ten as the compiler rounds the literals: exact up to 1e27, correctly rounded above.
inline constexpr Extended SmallPowersOfTen[32] = {
    1e0L,  1e1L,  1e2L,  1e3L,  1e4L,  1e5L,  1e6L,  1e7L,  1e8L,  1e9L,  1e10L,
    1e11L, 1e12L, 1e13L, 1e14L, 1e15L, 1e16L, 1e17L, 1e18L, 1e19L, 1e20L, 1e21L,
    1e22L, 1e23L, 1e24L, 1e25L, 1e26L, 1e27L, 1e28L, 1e29L, 1e30L, 1e31L};
inline constexpr Extended BinaryPowersOfTen[] = {1e32L,  1e64L,   1e128L,  1e256L,
                                                 1e512L, 1e1024L, 1e2048L, 1e4096L};

// Ten to the power n, 0 <= n. At most nine correctly rounded factors, so it is within a few
// units in the last place. False when the power leaves the extended range (above 1e4932). Inline,
// so that reading a field's short text costs no call.
[[nodiscard]] inline bool PowerOfTen(std::int64_t n, Extended& factor) noexcept {
    if (n > LargestPowerOfTen) {
        return false;
    }
    factor = SmallPowersOfTen[n & 31];
    n >>= 5;
    for (const Extended big : BinaryPowersOfTen) {
        if (n & 1) {
            factor *= big;
        }
        n >>= 1;
    }
    return true;
}

// Ten to the power of an exponent of either sign within the extended range.
inline Extended PowerOfTen(int exponent) noexcept {
    Extended factor = 1;
    if (!PowerOfTen(exponent < 0 ? -static_cast<std::int64_t>(exponent) : exponent, factor)) {
        // Beyond the range: zero, or infinite.
        return exponent < 0 ? 0 : std::numeric_limits<Extended>::infinity();
    }
    return exponent < 0 ? 1 / factor : factor;
}

// The power of ten at or below a positive finite value: floor(log10(value)), from the binary
// exponent and then by comparison with the powers themselves (a value below the least power,
// 1e-4932, is given that power's exponent at the least).
inline int DecimalExponent(Extended value) noexcept {
    int binary = 0;
    std::frexp(value, &binary);
    int exponent = static_cast<int>(std::floor((binary - 1) * 0.30102999566398120));
    while (exponent < LargestPowerOfTen && PowerOfTen(exponent + 1) <= value) {
        ++exponent;
    }
    while (exponent > -LargestPowerOfTen && PowerOfTen(exponent) > value) {
        --exponent;
    }
    return exponent;
}

} // namespace trajectory
