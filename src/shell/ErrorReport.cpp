// SPDX-License-Identifier: MIT
#include "ErrorReport.h"

#include "Bidi.h"
#include "LineBreaks.h"
#include "Unicode.h"

#include <algorithm>
#include <utility>

namespace trajectory {

namespace {

constexpr char16_t Ellipsis = u'\u2026';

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

std::u16string TReportLine::ClosedUserText(TDirectionMarks marks) const {
    return UserText + ClosingMarks(UserText, marks);
}

std::u16string TReportLine::Marked(TDirectionMarks marks) const {
    if (!Isolate) {
        return Before + UserText + After;
    }
    std::u16string marked(1, LeftToRightMark);
    marked += Before;
    marked += Isolated(UserText, marks);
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
