// SPDX-License-Identifier: MIT
// The regional formats that every platform reads alike, checked once in regional_format_test.cpp
// through a fixture that each platform's half (regional_format_<platform>_test.cpp) completes:
// there a format is selected as that platform's users select it.
#pragma once

#include "NumberEntry.h"

#include <gtest/gtest.h>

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
    // Each platform's half defines these three.
    // Whether this process can select the case's format: a program under Wine has the one that
    // it started under.
    static bool CanSelect(const TRegionalCase& regional);
    // The user's format as the program reads it, with the case's format selected.
    static TFormatSettings ReadSelected(const TRegionalCase& regional);
    // The process's own selection back, after each test.
    void TearDown() override;

    // The shared cases that this process can select (regional_format_test.cpp).
    static std::vector<const TRegionalCase*> Selectable();
};

} // namespace trajectory
