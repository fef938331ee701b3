// SPDX-License-Identifier: MIT
// Bidirectional text: which texts can be drawn in another order than they are stored, and the
// marks that set a piece of text apart so that it cannot reorder the words around it.
#pragma once

#include <string>
#include <string_view>

namespace trajectory {

inline constexpr char16_t LeftToRightMark = u'\u200E';

// The marks with which a toolkit that draws marks sets the user's text apart.
enum class TDirectionMarks {
    // FSI ... PDI (as many PDI as close what the text left open): for a toolkit that
    // implements isolates (Qt, a browser).
    Isolates,
    // LRE ... PDF (as many PDF, and PDI, as close what the text left open): marks that every
    // Windows font draws as nothing.
    Embeddings,
};

// Whether a text can be drawn in another order than it is stored: it holds a right-to-left
// letter or digit (Hebrew, Arabic, Syriac, Thaana, N'Ko, ... and their historic scripts) or an
// explicit direction control (U+200E, U+200F, U+061C, U+202A to U+202E, U+2066 to U+2069).
bool CanReorder(std::u16string_view text);

// The marks that close what a piece of text leaves open, innermost first: a PDF for each
// embedding or override, a PDI for each isolate, matched as the bidirectional algorithm
// matches them (a PDF never closes across an isolate; a PDI closes the embeddings inside it).
std::u16string ClosingMarks(std::u16string_view text, TDirectionMarks marks);

// The text set apart: opened by FSI (Isolates) or LRE (Embeddings), the marks that close what
// it leaves open, and a PDI or PDF for the opening mark.
std::u16string Isolated(std::u16string_view text, TDirectionMarks marks);

} // namespace trajectory
