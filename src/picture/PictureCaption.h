// SPDX-License-Identifier: MIT
// The picture in words: its caption, and the notes under a saved picture's plot (the fields, the
// caption and the convention that the figures follow). Plain C++, inside the picture's folder.
#pragma once

#include "AngleScan.h"
#include "PictureMarkup.h"
#include "Press.h"
#include "Texts.h"

#include <string>
#include <string_view>

namespace trajectory::picture {

// One line in words: how many angles pass, which, at which distance, below which height, and
// where and why the press stopped.
[[gnu::noinline]] std::string CaptionOf(const TPressFound& press, char decimal,
                                        explain::TLanguage language);

// Under a saved picture's plot, in words, from its top: the fields as the press read them, the
// caption (one text of lines, which reads as the caption itself), and the convention that the
// figures follow.
[[gnu::noinline]] void WrittenNotes(TMarkup& svg, const TScanRecord& scan, std::string_view caption,
                                    std::string_view convention, char decimal,
                                    explain::TLanguage language, double top);

} // namespace trajectory::picture
