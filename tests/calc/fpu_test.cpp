// SPDX-License-Identifier: MIT
#include "fpu.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cfloat>
#include <cmath>
#include <cstdint>

namespace trajectory {
namespace {

TEST(InitFloatingPoint, RoundsToNearestAndNeverTraps) {
    std::fesetround(FE_UPWARD);
    InitFloatingPoint();
    EXPECT_EQ(std::fegetround(), FE_TONEAREST);
#if defined(__GLIBC__)
    EXPECT_EQ(fegetexcept(), 0);
#endif
    volatile long double zero = 0;
    volatile long double one = 1;
    EXPECT_EQ(one / zero, HUGE_VALL); // division by zero gives infinity, no signal
    EXPECT_NE(zero / zero, zero / zero);
#if (defined(__i386__) || defined(__x86_64__)) && defined(__GNUC__)
    std::uint16_t cw = 0;
    __asm__ volatile("fnstcw %0" : "=m"(cw));
    EXPECT_EQ(cw & 0x0F3F, 0x033F) << std::hex << cw;
#endif
    // 1 + 2^-63 is representable only with the full 64-bit significand.
    volatile long double tiny = LDBL_EPSILON;
    EXPECT_GT(one + tiny, one);
}

} // namespace
} // namespace trajectory
