// SPDX-License-Identifier: MIT
// What a press of Button1 does, for every window layer.
#pragma once

#include "AngleScan.h"

#include "Errors.h"

#include <exception>
#include <string>
#include <string_view>
#include <utility>

namespace trajectory {

// What a press found, for a window that shows more of it than Label8's text: the scan's record
// and, when an error stopped the press, its fault, shared with the error rather than copied (its
// message quotes a field's text, which can be megabytes long).
struct TPressFound {
    TScanRecord Scan;
    TFaultPointer Error; // null when the press ran through
    // Every angle's path as the scan made it, once the scan began (Scan.FieldsRead 3), for the
    // picture and the table of the press.
    TPaths Paths;

    bool Stopped() const noexcept { return Error != nullptr; }

    // The fault that stopped the press; a fault of no message when the press ran through.
    const TFault& Fault() const noexcept {
        static const TFault none;
        return Error != nullptr ? *Error : none;
    }
};

// Scans the angles for the three field texts and hands what the scan appended to Label8's text
// to append, once: the label is repainted only after the press, so it is set once, with whatever
// the scan appended, also when a fault stops the scan (the fault then goes on to the error
// guard). Not from a destructor: an error of the append itself (out of memory) must reach the
// guard as any other does. Where found is given, it holds what the press found by the time
// append is called.
template <class Append>
void ScanAndAppend(std::string_view edit1, std::string_view edit2, std::string_view edit3,
                   Append&& append, TPressFound* found = nullptr) {
    std::string appended;
    try {
        AngleScan(edit1, edit2, edit3, appended, found != nullptr ? &found->Scan : nullptr,
                  found != nullptr ? &found->Paths : nullptr);
    } catch (...) {
        if (found != nullptr) {
            found->Error = FaultOf(std::current_exception());
        }
        append(std::as_const(appended));
        throw;
    }
    append(std::as_const(appended));
}

// What a screen reader says after a press, so that a user who cannot see Label8 hears what the
// press appended to it and only that: the angles, or, after a press that ran through and appended
// none, that none passes. Empty when an error stopped the press before any angle: the error
// dialog speaks for that press.
inline constexpr std::string_view NoAnglePasses = "No launch angle passes";
inline std::string PressAnnouncement(std::string_view appended, bool stopped) {
    if (!appended.empty()) {
        return std::string(appended.substr(1)); // without the space before the first angle
    }
    return stopped ? std::string() : std::string(NoAnglePasses);
}

} // namespace trajectory
