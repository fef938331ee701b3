// SPDX-License-Identifier: MIT
// A press of Button1 with the fields' texts, for the tests of what is said and shown of it.
#pragma once

#include "AngleScan.h"
#include "Errors.h"
#include "NumberEntry.h"

#include <string>
#include <string_view>

namespace trajectory::explain {

// The record of a press with these texts in the default regional format: what it found, up to
// its fault where it has one.
inline TScanRecord Pressed(std::string_view v0, std::string_view s, std::string_view h) {
    FormatSettings = {};
    TScanRecord record;
    std::string text;
    try {
        AngleScan(v0, s, h, text, &record);
    } catch (const Exception&) {
        // the record holds what the press found before its fault
    }
    return record;
}

} // namespace trajectory::explain
