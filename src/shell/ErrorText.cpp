// SPDX-License-Identifier: MIT
#include "ErrorText.h"

#include <algorithm>
#include <vector>

namespace trajectory {

std::string ErrorDialogText(std::string_view message) {
    constexpr std::string_view Trailer =
        "\n\nPress OK to ignore and risk data corruption.\nPress Cancel to kill the program.";
    std::string text;
    text.reserve(message.size() + 1 + Trailer.size());
    text += message;
    if (!message.empty() && message.back() != '.') {
        text += '.';
    }
    text += Trailer;
    return text;
}

namespace {

constexpr char16_t Ellipsis = u'\u2026';
constexpr char16_t ZeroPlaceholder = u'\u2400';
constexpr char16_t Lrm = u'\u200E';
constexpr char16_t Lre = u'\u202A', Rle = u'\u202B', Pdf = u'\u202C', Lro = u'\u202D',
                   Rlo = u'\u202E';
constexpr char16_t Lri = u'\u2066', Rli = u'\u2067', Fsi = u'\u2068', Pdi = u'\u2069';

bool IsHighSurrogate(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
bool IsLowSurrogate(char16_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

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

// Where a cut ending before `at` may end without splitting a surrogate pair.
std::size_t HeadEnd(std::u16string_view line, std::size_t at) {
    return at > 0 && at < line.size() && IsHighSurrogate(line[at - 1]) && IsLowSurrogate(line[at])
               ? at - 1
               : at;
}

// Where a cut starting at `at` may start without splitting a surrogate pair.
std::size_t TailStart(std::u16string_view line, std::size_t at) {
    return at > 0 && at < line.size() && IsHighSurrogate(line[at - 1]) && IsLowSurrogate(line[at])
               ? at + 1
               : at;
}

// The line's first `head` and last `tail` units (fewer, rather than half a pair) around "…".
std::u16string CutAround(std::u16string_view line, std::size_t head, std::size_t tail) {
    std::u16string text(line.substr(0, HeadEnd(line, head)));
    text += Ellipsis;
    text += line.substr(TailStart(line, line.size() - tail));
    return text;
}

// The line cut in its middle to the most units that fit in maxWidth with "…".
std::u16string ElidedMiddle(std::u16string_view line, int maxWidth, const TMeasure& width) {
    const auto elided = [&](std::size_t kept) {
        return CutAround(line, kept - kept / 2, kept / 2);
    };
    std::size_t fits = 0, tooWide = line.size();
    while (tooWide - fits > 1) {
        const std::size_t kept = fits + (tooWide - fits) / 2;
        (width(elided(kept)) <= maxWidth ? fits : tooWide) = kept;
    }
    return elided(fits);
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

std::vector<std::u16string> Lines(std::u16string_view text) {
    std::vector<std::u16string> lines;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find(u'\n', start);
        lines.emplace_back(text.substr(start, end == text.npos ? text.npos : end - start));
        if (end == text.npos) {
            return lines;
        }
        start = end + 1;
    }
}

} // namespace

bool CanReorder(std::u16string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (IsHighSurrogate(text[i]) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        }
        if (IsRightToLeft(c) || IsDirectionControl(c)) {
            return true;
        }
    }
    return false;
}

std::u16string DialogTextShown(std::u16string_view text, int maxWidth, int maxLines,
                               const TMeasure& width, TDirectionMarks marks) {
    // The fixed part, from the last empty line on, is always shown whole; only the message
    // before it is shortened, to at least the width of the fixed lines.
    std::size_t fixedAt = text.rfind(u"\n\n");
    if (fixedAt == text.npos) {
        fixedAt = text.size();
    }
    const std::u16string_view fixed = text.substr(fixedAt);
    for (const std::u16string& line : Lines(fixed)) {
        maxWidth = std::max(maxWidth, width(line));
    }
    std::u16string message(text.substr(0, fixedAt));
    std::replace(message.begin(), message.end(), u'\0', ZeroPlaceholder);

    std::vector<std::u16string> lines = Lines(message);
    const auto kept = static_cast<std::size_t>(std::max(maxLines, 3));
    if (lines.size() > kept) {
        const auto head = static_cast<std::ptrdiff_t>(kept - 1) / 2;
        const auto tail = static_cast<std::ptrdiff_t>(kept - 1) - head;
        std::vector<std::u16string> shown(lines.begin(), lines.begin() + head);
        shown.emplace_back(1, Ellipsis);
        shown.insert(shown.end(), lines.end() - tail, lines.end());
        lines = std::move(shown);
    }
    // Measuring a very long line in full would take long: a line whose first few thousand
    // units are already too wide is cut to its two ends before it is elided.
    constexpr std::size_t Probe = 4000;
    for (std::u16string& line : lines) {
        if (line.size() > 2 * Probe &&
            width(std::u16string_view(line).substr(0, HeadEnd(line, Probe))) > maxWidth) {
            line = CutAround(line, Probe, Probe);
        }
        if (width(line) > maxWidth) {
            line = ElidedMiddle(line, maxWidth, width);
        }
    }

    // The user's text is between the message's first and last double quote; a message without
    // one is set apart line by line as a whole. Shortening keeps both ends of every line and
    // the first and last lines, so the quotes stay where they were found.
    const std::size_t open = message.find(u'"');
    const std::size_t close = message.rfind(u'"');
    const bool quoted = open != message.npos && close > open;
    const bool opensFirst = quoted && message.substr(0, open).find(u'\n') == message.npos;
    const bool closesLast = quoted && message.find(u'\n', close) == message.npos;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::u16string& line = lines[i];
        if (!CanReorder(line)) {
            continue;
        }
        std::size_t from = 0;
        std::size_t to = line.size();
        if (i == 0 && opensFirst) {
            from = line.find(u'"') + 1;
        }
        if (i + 1 == lines.size() && closesLast) {
            const std::size_t q = line.rfind(u'"');
            to = q != line.npos && q >= from ? q : to;
        }
        const std::u16string_view users = std::u16string_view(line).substr(from, to - from);
        std::u16string marked(1, Lrm);
        marked += std::u16string_view(line).substr(0, from);
        marked += marks == TDirectionMarks::Isolates ? Fsi : Lre;
        marked += users;
        marked += Closing(users, marks);
        marked += marks == TDirectionMarks::Isolates ? Pdi : Pdf;
        marked += std::u16string_view(line).substr(to);
        line = std::move(marked);
    }

    std::u16string shown;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) {
            shown += u'\n';
        }
        shown += lines[i];
    }
    shown += fixed;
    return shown;
}

} // namespace trajectory
