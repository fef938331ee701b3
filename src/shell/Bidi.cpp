// SPDX-License-Identifier: MIT
#include "Bidi.h"

#include "Unicode.h"

#include <algorithm>

namespace trajectory {

namespace {

constexpr char16_t Lre = u'\u202A', Rle = u'\u202B', Pdf = u'\u202C', Lro = u'\u202D',
                   Rlo = u'\u202E';
constexpr char16_t Lri = u'\u2066', Rli = u'\u2067', Fsi = u'\u2068', Pdi = u'\u2069';

// The letters and digits of the right-to-left scripts (bidirectional classes R, AL and AN), by
// their blocks: a few marks and signs among them that are neutral count too, which only ever
// adds marks where none were needed.
bool IsRightToLeft(char32_t c) {
    return (c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) ||
           (c >= 0xFE70 && c <= 0xFEFE) || (c >= 0x10800 && c <= 0x10FFF) ||
           (c >= 0x1E800 && c <= 0x1EFFF);
}

bool IsDirectionControl(char32_t c) {
    return c == 0x200E || c == 0x200F || c == 0x061C || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069);
}

} // namespace

bool CanReorder(std::u16string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (IsHighSurrogate(text[i]) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
            c = CodePoint(text[i], text[i + 1]);
            ++i;
        }
        if (IsRightToLeft(c) || IsDirectionControl(c)) {
            return true;
        }
    }
    return false;
}

std::u16string ClosingMarks(std::u16string_view text, TDirectionMarks marks) {
    std::u16string open; // the open embeddings (PDF) and isolates (PDI), outermost first
    for (const char16_t c : text) {
        if (c == Lre || c == Rle || c == Lro || c == Rlo) {
            open += Pdf;
        } else if (c == Lri || c == Rli || c == Fsi) {
            open += Pdi;
        } else if (c == Pdf) {
            if (!open.empty() && open.back() == Pdf) {
                open.pop_back();
            }
        } else if (c == Pdi) {
            const std::size_t isolate = open.rfind(Pdi);
            if (isolate != open.npos) {
                open.erase(isolate);
            }
        }
    }
    if (marks == TDirectionMarks::Isolates) {
        // Each PDI closes whatever is open inside its isolate.
        std::erase(open, Pdf);
    }
    std::reverse(open.begin(), open.end());
    return open;
}

std::u16string Isolated(std::u16string_view text, TDirectionMarks marks) {
    const bool isolates = marks == TDirectionMarks::Isolates;
    std::u16string isolated(1, isolates ? Fsi : Lre);
    isolated += text;
    isolated += ClosingMarks(text, marks);
    isolated += isolates ? Pdi : Pdf;
    return isolated;
}

} // namespace trajectory
