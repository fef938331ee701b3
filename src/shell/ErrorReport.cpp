// SPDX-License-Identifier: MIT
#include "ErrorReport.h"

#include "Unicode.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

namespace trajectory {

namespace {

constexpr char16_t Ellipsis = u'\u2026';
constexpr char16_t Lrm = u'\u200E';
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

bool SplitsAPair(std::u16string_view text, std::size_t at) {
    return at > 0 && at < text.size() && IsHighSurrogate(text[at - 1]) && IsLowSurrogate(text[at]);
}

// The text's first `head` and last `tail` units (fewer, rather than half a pair) around "…".
std::u16string CutAround(std::u16string_view text, std::size_t head, std::size_t tail) {
    const std::size_t headEnd = SplitsAPair(text, head) ? head - 1 : head;
    std::size_t tailStart = text.size() - tail;
    tailStart = SplitsAPair(text, tailStart) ? tailStart + 1 : tailStart;
    std::u16string cut(text.substr(0, headEnd));
    cut += Ellipsis;
    cut += text.substr(tailStart);
    return cut;
}

// Sets the line's user's text to `text` fitted into maxWidth: cut in the middle around "…", it
// keeps as many units as fit with the fixed words before and after it, and never more than the
// room is wide, as many as would fill it if each took a pixel. Every character that is drawn at
// all takes that much; marks that take no room (combining accents) always fit by width, and
// without the bound a text of them would go to the dialog whole, however long. Only what is kept
// is copied out of `text`, which may be megabytes long, and nothing longer is ever measured.
void Fit(TReportLine& line, std::u16string_view text, int maxWidth, const TMeasure& width) {
    const auto lineWidth = [&](std::u16string_view userText) {
        return width(line.Before + std::u16string(userText) + line.After);
    };
    const std::size_t most = static_cast<std::size_t>(std::max(maxWidth, 1));
    std::u16string ends;
    if (text.size() > most) {
        ends = CutAround(text, most - most / 2, most / 2);
        text = ends;
    }
    if (lineWidth(text) <= maxWidth) {
        line.UserText = text;
        return;
    }
    const auto kept = [&](std::size_t units) {
        return CutAround(text, units - units / 2, units / 2);
    };
    std::size_t fits = 0, tooWide = text.size();
    while (tooWide - fits > 1) {
        const std::size_t units = fits + (tooWide - fits) / 2;
        (lineWidth(kept(units)) <= maxWidth ? fits : tooWide) = units;
    }
    line.UserText = kept(fits);
}

// The marks that close what a piece of text leaves open, innermost first: a PDF for each
// embedding or override, a PDI for each isolate, matched as the bidirectional algorithm
// matches them (a PDF never closes across an isolate; a PDI closes the embeddings inside it).
std::u16string Closing(std::u16string_view text, TDirectionMarks marks) {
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

// The first line break in text at or after start, or npos: four units a step, for a message
// of megabytes, which a browser scans before it has optimised this code.
std::size_t FindLineBreak(std::u16string_view text, std::size_t start) {
    constexpr std::uint64_t Ones = 0x0001000100010001u;
    constexpr std::uint64_t Highs = 0x8000800080008000u;
    constexpr std::uint64_t Breaks = 0x000A000A000A000Au;
    std::size_t i = start;
    for (; i + 4 <= text.size(); i += 4) {
        std::uint64_t four = 0;
        std::memcpy(&four, text.data() + i, sizeof four);
        const std::uint64_t other = four ^ Breaks; // a zero unit where four has a break
        if (((other - Ones) & ~other & Highs) != 0) {
            break;
        }
    }
    for (; i < text.size(); ++i) {
        if (text[i] == u'\n') {
            return i;
        }
    }
    return text.npos;
}

// The text's lines, as views into it.
std::vector<std::u16string_view> Lines(std::u16string_view text) {
    std::vector<std::u16string_view> lines;
    for (std::size_t start = 0;;) {
        const std::size_t end = FindLineBreak(text, start);
        lines.push_back(text.substr(start, end == text.npos ? text.npos : end - start));
        if (end == text.npos) {
            return lines;
        }
        start = end + 1;
    }
}

// A line of the message with its fixed words, and its user's text in the message.
struct TSplitLine {
    TReportLine Line;
    std::u16string_view UserText;
};

// The message's lines that a dialog of so many lines keeps, each split around the user's text,
// which lies in [userFrom, userTo) of the message. Of more lines than kept, the first and last
// ones are kept around a line "…".
std::vector<TSplitLine> SplitLines(std::u16string_view message, std::size_t userFrom,
                                   std::size_t userTo, std::size_t kept) {
    const std::vector<std::u16string_view> all = Lines(message);
    const auto split = [&](std::size_t i) {
        const std::u16string_view text = all[i];
        const std::size_t start = static_cast<std::size_t>(text.data() - message.data());
        const std::size_t from = std::clamp(userFrom, start, start + text.size()) - start;
        const std::size_t to = std::clamp(userTo, start + from, start + text.size()) - start;
        return TSplitLine{
            {std::u16string(text.substr(0, from)), {}, std::u16string(text.substr(to)), false},
            text.substr(from, to - from)};
    };
    std::vector<TSplitLine> lines;
    if (all.size() <= kept) {
        for (std::size_t i = 0; i < all.size(); ++i) {
            lines.push_back(split(i));
        }
        return lines;
    }
    const std::size_t head = (kept - 1) / 2;
    const std::size_t tail = kept - 1 - head;
    for (std::size_t i = 0; i < head; ++i) {
        lines.push_back(split(i));
    }
    lines.push_back({{std::u16string(1, Ellipsis), {}, {}, false}, {}});
    for (std::size_t i = all.size() - tail; i < all.size(); ++i) {
        lines.push_back(split(i));
    }
    return lines;
}

} // namespace

std::u16string ClosingText() {
    std::u16string text = u"\n";
    for (const std::u16string_view line : ClosingLines) {
        text += u'\n';
        text += line;
    }
    return text;
}

TRoom DialogRoom(int width, int height, int lineHeight) {
    return {width * 2 / 3, std::max(5, height / 2 / std::max(1, lineHeight) - 3)};
}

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

std::u16string TReportLine::ClosedUserText(TDirectionMarks marks) const {
    return UserText + Closing(UserText, marks);
}

std::u16string TReportLine::Marked(TDirectionMarks marks) const {
    if (!Isolate) {
        return Before + UserText + After;
    }
    const bool isolates = marks == TDirectionMarks::Isolates;
    std::u16string marked(1, Lrm);
    marked += Before;
    marked += isolates ? Fsi : Lre;
    marked += ClosedUserText(marks);
    marked += isolates ? Pdi : Pdf;
    marked += After;
    return marked;
}

std::u16string TErrorReport::Description() const {
    if (AccessibleText.size() <= DescriptionLimit) {
        return AccessibleText;
    }
    return CutAround(AccessibleText, DescriptionLimit - DescriptionTail, DescriptionTail);
}

std::u16string TErrorReport::Text(TDirectionMarks marks) const {
    std::u16string text;
    for (std::size_t i = 0; i < Message.size(); ++i) {
        text += i > 0 ? u"\n" : u"";
        text += Message[i].Marked(marks);
    }
    text += ClosingText();
    return text;
}

TErrorReport MakeErrorReport(const TFault& fault, std::u16string title, const TRoom& room,
                             const TMeasure& width) {
    TErrorReport report;
    report.Title = std::move(title);
    report.Width = room.Width;
    for (const std::u16string_view line : ClosingLines) {
        report.Width = std::max(report.Width, width(line));
    }
    // The accessible text is the whole message and the closing text; the lines that the dialog
    // shows are taken from its message part, each split where the fault puts the user's text.
    const std::u16string closing = ClosingText();
    std::u16string& accessible = report.AccessibleText;
    accessible.reserve(fault.Message.size() + 1 + closing.size());
    AppendUtf16FromUtf8(accessible, fault.Before());
    std::size_t userFrom = 0;
    if (fault.HoldsUserText()) {
        userFrom = accessible.size();
        AppendUtf16FromUtf8(accessible, fault.UserText());
    }
    std::size_t userTo = accessible.size();
    AppendUtf16FromUtf8(accessible, fault.After());
    if (!accessible.empty() && accessible.back() != u'.') {
        accessible += u'.'; // the full stop that every message gets
    }
    if (!fault.HoldsUserText()) {
        userTo = accessible.size(); // the whole message, its full stop too
    }
    PictureZeros(accessible.data(), accessible.size());
    const std::size_t shownSize = accessible.size();
    accessible += closing;
    const std::u16string_view shown(accessible.data(), shownSize);

    for (TSplitLine& split :
         SplitLines(shown, userFrom, userTo, static_cast<std::size_t>(std::max(room.Lines, 3)))) {
        TReportLine& line = split.Line;
        Fit(line, split.UserText, report.Width, width);
        line.Isolate = CanReorder(line.Before + line.UserText + line.After);
        report.Message.push_back(std::move(line));
    }
    return report;
}

} // namespace trajectory
