// SPDX-License-Identifier: MIT
// The error report: everything that an error dialog shows, decided once for every toolkit. A
// window layer measures and draws it; it never takes apart a text that the shell wrote.
#pragma once

#include "Bidi.h"
#include "Errors.h"

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace trajectory {

// The two fixed lines under every message, after an empty line.
inline constexpr std::array<std::u16string_view, 2> ClosingLines = {
    u"Press OK to ignore and risk data corruption.", u"Press Cancel to kill the program."};

// What follows the message's last line in every dialog: an empty line, then the two closing
// lines, each on a line of its own. Lines end in "\n".
std::u16string ClosingText();

// The width of a line of text as the toolkit draws it, in its own units (pixels, say).
using TMeasure = std::function<int(std::u16string_view)>;

// The room that a dialog's message may take, in the toolkit's units and lines.
struct TRoom {
    int Width = 0;
    int Lines = 0;
};

// The one rule for that room, on a screen (the work area, the page's viewport) of width ×
// height whose text lines lie lineHeight apart: two thirds of the width, and as many message
// lines as half the height holds less the empty line and the two closing lines, at least five.
TRoom DialogRoom(int width, int height, int lineHeight);

// One line of the message as the dialog shows it: the fixed words before the user's text (the
// opening quote), the user's text (of a message that holds none, the whole line), and the
// fixed words after it (the closing quote and " is an invalid float.").
struct TReportLine {
    std::u16string Before;
    std::u16string UserText;
    std::u16string After;
    // The line can reorder: the user's text is set apart, so that its words and the fixed
    // ones still read left to right (FSI/PDI in Qt, LRE/PDF on Windows, <bdi> on the web).
    bool Isolate = false;

    // The user's text followed by the marks that close whatever it leaves open.
    std::u16string ClosedUserText(TDirectionMarks marks) const;
    // The whole line as a toolkit that draws marks shows it: exactly as it stands where it
    // cannot reorder, else opened by LRM with the user's text between marks.
    std::u16string Marked(TDirectionMarks marks) const;
};

// What an error dialog shows, for every toolkit.
struct TErrorReport {
    std::u16string Title;
    // The message fitted to the room: a line wider than the room is cut inside the user's text
    // around a "…", so that the quotes and the fixed words stay whole, and so is a user's text
    // of more units than the room is wide (as many as would fill it at a pixel each: marks that
    // take no room still count); of more lines than the room holds, the first and last ones are
    // kept around a line "…". No cut leaves half a surrogate pair. A zero is shown as U+2400, as
    // a placeholder and never a gap.
    std::vector<TReportLine> Message;
    // The widest that any line is: the room's width, or the widest closing line where that is
    // wider (no closing line is ever shortened or wrapped).
    int Width = 0;
    // What assistive technology reads: the dialog's whole text, unshortened and without marks,
    // each zero as U+2400 as on the screen (an accessibility bus's strings would end there).
    std::u16string AccessibleText;
    // The accessible text as a description: whole up to DescriptionLimit units; of a longer
    // one the first DescriptionLimit - DescriptionTail and the last DescriptionTail units (the
    // end of the message and the closing lines) around a "…", never half a pair.
    static constexpr std::size_t DescriptionLimit = 10000;
    static constexpr std::size_t DescriptionTail = 500;
    std::u16string Description() const;

    // The text as a toolkit that draws marks shows it: the message lines, joined by "\n", and
    // the closing text.
    std::u16string Text(TDirectionMarks marks) const;
};

// The report of a fault (its message UTF-8, any bytes), for a dialog titled title, fitted to room
// with the toolkit's measure. The user's text is where the fault says it is; a message that
// holds none is cut as a whole.
TErrorReport MakeErrorReport(const TFault& fault, std::u16string title, const TRoom& room,
                             const TMeasure& width);

} // namespace trajectory
