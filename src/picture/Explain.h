// SPDX-License-Identifier: MIT
// A press explained in a sentence: the real angles that pass and the whole degrees among them,
// or, when none passes, why (the throw is too slow, with the least speed that would do; the
// angles that pass lie between whole degrees; a field rules every angle out). Plain C++ over the
// calculation, for any window layer; the words come from the table of texts.
#pragma once

#include "AngleScan.h"
#include "Texts.h"

#include <string>
#include <string_view>

namespace trajectory::explain {

// A text and the language it is in, to be marked with that language's tag.
struct TSentence {
    std::string Text;
    std::string_view Language; // "en", "ru"
};

// What a press found, in a sentence; decimal: the reader's decimal separator. For a press that
// appended angles, the window of real angles and the runs of whole degrees it appended; for one
// that appended none, why none (WhyNone).
TSentence ExplainPress(const TScanRecord& press, TLanguage language, char decimal);

} // namespace trajectory::explain
