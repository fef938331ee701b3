// SPDX-License-Identifier: MIT
// The text of the error dialog, and what of it a dialog shows.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace trajectory {

// The dialog's text for an error message (UTF-8): the message, with a full stop added unless it
// is empty or already ends with one, an empty line, then "Press OK to ignore and risk data
// corruption." and "Press Cancel to kill the program." on lines of their own. Lines end in "\n".
std::string ErrorDialogText(std::string_view message);

// The width of a line of text as the toolkit draws it, in its own units (pixels, say).
using TMeasure = std::function<int(std::u16string_view)>;

// The marks that keep a text which can reorder from reordering the dialog's own words.
enum class TDirectionMarks {
    // The user's text between FSI and PDI (as many PDI as close what it left open), each such
    // line opened by LRM: for a toolkit that implements isolates (Qt, a browser).
    Isolates,
    // The user's text between LRE and PDF (as many PDF, and PDI, as close what it left open),
    // each such line opened by LRM: marks that every Windows font draws as nothing.
    Embeddings,
};

// Whether a text can be drawn in another order than it is stored: it holds a right-to-left
// letter or digit (Hebrew, Arabic, Syriac, Thaana, N'Ko, ... and their historic scripts) or an
// explicit direction control (U+200E, U+200F, U+061C, U+202A to U+202E, U+2066 to U+2069).
bool CanReorder(std::u16string_view text);

// What a dialog shows of its text (UTF-16) so that it fits on the screen with its buttons.
// The fixed part, from the text's last empty line on, is always shown whole; only the message
// before it is shortened, to no less than the fixed lines' widest: a message line wider than
// maxWidth is cut in its middle around a "…", and of more than maxLines message lines the first
// and last ones are kept around a line "…". No cut leaves half a surrogate pair. A zero is
// shown as U+2400, as a placeholder and never a gap. A message line that can reorder has the
// user's text (between the message's first and last double quote, else the whole line) set
// apart by `marks`, so that its words and the fixed lines still read left to right; every other
// line is shown exactly as it stands, with no mark added.
std::u16string DialogTextShown(std::u16string_view text, int maxWidth, int maxLines,
                               const TMeasure& width,
                               TDirectionMarks marks = TDirectionMarks::Isolates);

} // namespace trajectory
