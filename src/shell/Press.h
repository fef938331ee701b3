// SPDX-License-Identifier: MIT
// What a press of Button1 does, for every window layer.
#pragma once

#include "AngleScan.h"

#include <string>
#include <string_view>
#include <utility>

namespace trajectory {

// Scans the angles for the three field texts and hands what the scan appended to Label8's text
// to append, once: the label is repainted only after the press, so it is set once, with whatever
// the scan appended, also when a fault stops the scan (the fault then goes on to the error
// guard). Not from a destructor: an error of the append itself (out of memory) must reach the
// guard as any other does.
template <class Append>
void ScanAndAppend(std::string_view edit1, std::string_view edit2, std::string_view edit3,
                   Append&& append) {
    std::string appended;
    try {
        AngleScan(edit1, edit2, edit3, appended);
    } catch (...) {
        append(std::as_const(appended));
        throw;
    }
    append(std::as_const(appended));
}

} // namespace trajectory
