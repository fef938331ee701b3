// SPDX-License-Identifier: MIT
#include "Fpu.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cfloat>
#include <cmath>
#include <cstdint>

namespace trajectory {
namespace {

#if (defined(__i386__) || defined(__x86_64__)) && defined(__GNUC__)
#define TRAJECTORY_X87 1

std::uint16_t X87ControlWord() {
    std::uint16_t cw = 0;
    __asm__ volatile("fnstcw %0" : "=m"(cw));
    return cw;
}

void SetX87ControlWord(std::uint16_t cw) {
    __asm__ volatile("fldcw %0" : : "m"(cw));
}
#endif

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
#if defined(TRAJECTORY_X87)
    EXPECT_EQ(X87ControlWord() & 0x0F3F, 0x033F) << std::hex << X87ControlWord();
#endif
    // 1 + 2^-63 is representable only with the full 64-bit significand.
    volatile long double tiny = LDBL_EPSILON;
    EXPECT_GT(one + tiny, one);
}

// A Windows process may start with the x87 precision control at 53 bits, a double's
// significand, so that every extended result would be rounded as a double.
TEST(InitFloatingPoint, SetsTheFullExtendedPrecisionFrom53Bits) {
#if defined(TRAJECTORY_X87)
    SetX87ControlWord(static_cast<std::uint16_t>((X87ControlWord() & ~0x0300u) | 0x0200u));
    volatile long double one = 1;
    volatile long double tiny = LDBL_EPSILON;
    EXPECT_EQ(one + tiny, one); // 53-bit precision is in effect
    InitFloatingPoint();
    EXPECT_EQ(X87ControlWord() & 0x0300, 0x0300) << std::hex << X87ControlWord();
    EXPECT_GT(one + tiny, one);
#else
    GTEST_SKIP() << "no x87 unit";
#endif
}

} // namespace
} // namespace trajectory
