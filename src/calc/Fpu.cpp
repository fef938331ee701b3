// SPDX-License-Identifier: MIT
#include "Fpu.h"

#include <cfenv>
#include <cstdint>

namespace trajectory {

void InitFloatingPoint() {
    std::fesetround(FE_TONEAREST);
#if defined(__GLIBC__)
    fedisableexcept(FE_ALL_EXCEPT);
#endif
#if (defined(__i386__) || defined(__x86_64__)) && (defined(__GNUC__) || defined(__clang__))
    // x87 control word: precision control (bits 8-9) to 64-bit, rounding (bits 10-11) to
    // nearest, all six exception masks (bits 0-5) set.
    std::uint16_t cw = 0;
    __asm__ volatile("fnstcw %0" : "=m"(cw));
    cw = static_cast<std::uint16_t>((cw & ~0x0F3Fu) | 0x033Fu);
    __asm__ volatile("fldcw %0" : : "m"(cw));
#endif
}

} // namespace trajectory
