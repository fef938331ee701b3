// SPDX-License-Identifier: MIT
// The language of a text of the program, for assistive technology.
#pragma once

#include <string_view>

namespace trajectory {

// The language that a text is marked with, so that a screen reader can speak it in a voice of
// its language: "ru" for a text with a Cyrillic letter (the captions, the button), "en" for one
// with Latin letters and no Cyrillic one (the accessible names and descriptions, "label8",
// "V0=", the error dialog), "" for one with neither (digits, blanks), which says no language.
// tools/ui_layout.py marks the page's texts by the same rule.
constexpr std::string_view TextLanguage(std::u16string_view text) noexcept {
    bool latin = false;
    for (const char16_t c : text) {
        if (c >= u'\u0400' && c <= u'\u04FF') {
            return "ru";
        }
        latin = latin || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
    }
    return latin ? "en" : "";
}

} // namespace trajectory
