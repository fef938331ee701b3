// SPDX-License-Identifier: MIT
// The regional formats that every platform reads alike, checked once in regional_format_test.cpp
// through a fixture that each platform's half (regional_format_<platform>_test.cpp) completes:
// there a format is selected as that platform's users select it.
#pragma once

#include "NumberEntry.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace trajectory {

// A regional format by the names that select it, what it reads as, 9.81 written in it with
// blanks around, and texts that are no number in it.
struct TRegionalCase {
    const char* Locale;   // the POSIX locale: LC_ALL on Linux, and the one Wine starts under
    const char* Language; // the browser's language, first in navigator.languages
    TFormatSettings Expected;
    const char* NineEightyOne;
    std::vector<std::string_view> NoNumbers;
};

class RegionalFormat : public ::testing::Test {
protected:
    // Each platform's half defines these two.
    // The user's format as the program reads it, with the case's format selected; none where
    // this process cannot select it (a program under Wine has the one that it started under).
    static std::optional<TFormatSettings> ReadSelected(const TRegionalCase& regional);
    // The process's own selection back, after each test.
    void TearDown() override;

    using TCheck = std::function<void(const TRegionalCase& regional, TFormatSettings read)>;
    // Checks each shared case that this process can select, with the format read under it; skips
    // the test where it can select none (regional_format_test.cpp).
    static void ForEachSelected(const TCheck& check);
};

} // namespace trajectory
