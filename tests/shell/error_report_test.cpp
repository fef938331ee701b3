// SPDX-License-Identifier: MIT
// The error report: what the error dialog shows of a message, shortened to the room it has
// (cut only inside the user's text), the user's text set apart only where it could reorder the
// dialog's words, the room itself, and what assistive technology reads. Measured with one unit
// a character.
#include "ErrorReport.h"
#include "ExpectedDialog.h"
#include "Unicode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace trajectory {
namespace {

const std::u16string ClosingOk = Utf16FromUtf8(expected::ClosingOk);
const std::u16string ClosingCancel = Utf16FromUtf8(expected::ClosingCancel);
const std::u16string Trailer = u"\n\n" + ClosingOk + u"\n" + ClosingCancel;
const int FixedWidth = static_cast<int>(ClosingOk.size()); // the wider, one unit a character
const std::u16string Tail = u"\" is an invalid float.";

// One unit a character: a surrogate pair is one, and a combining accent (U+0300 to U+036F),
// drawn over the character before it, none.
int Characters(std::u16string_view text) {
    int n = 0;
    for (const char16_t c : text) {
        n += IsLowSurrogate(c) || (c >= u'\u0300' && c <= u'\u036F') ? 0 : 1;
    }
    return n;
}

// The fault of a field's text that is not a number, as the conversion raises it.
TFault Typed(std::u16string_view typed) {
    return EConvertError(Utf8FromUtf16(typed), TField::Edit1).Fault();
}
// The fault of an error with a message of its own, which holds no user's text.
TFault Plain(std::u16string_view message) {
    return Exception(Utf8FromUtf16(message)).Fault();
}

TErrorReport Report(const TFault& fault, int maxWidth = 1000, int maxLines = 20) {
    return MakeErrorReport(fault, u"title", {maxWidth, maxLines}, Characters);
}

// What a toolkit that draws marks shows of a fault.
std::u16string Shown(const TFault& fault, int maxWidth = 1000, int maxLines = 20,
                     TDirectionMarks marks = TDirectionMarks::Isolates) {
    return Report(fault, maxWidth, maxLines).Text(marks);
}

std::vector<std::u16string> Lines(const std::u16string& text) {
    std::vector<std::u16string> lines(1);
    for (const char16_t c : text) {
        if (c == u'\n') {
            lines.emplace_back();
        } else {
            lines.back().push_back(c);
        }
    }
    return lines;
}

// The conversion error's message for a typed text, without and with its full stop.
std::u16string Invalid(std::u16string_view typed) {
    return u"\"" + std::u16string(typed) + u"\" is an invalid float";
}
std::u16string Dialog(std::u16string_view typed) {
    return Invalid(typed) + u"." + Trailer;
}

std::string Units(std::u16string_view text) {
    std::string units;
    for (const char16_t c : text) {
        units += (c >= 0x20 && c < 0x7F) ? std::string(1, static_cast<char>(c))
                                         : "<" + std::to_string(static_cast<unsigned>(c)) + ">";
    }
    return units;
}

TEST(ErrorReport, AMessageThatFitsAndCannotReorderIsShownExactly) {
    for (const std::u16string typed : {u"", u"x", u"%s%d%1%n", u"<b>x</b>&amp;",
                                       u"\u0434\u0432\u0430", u"\U0001F600 20", u"1\n2"}) {
        SCOPED_TRACE(Units(typed));
        for (const auto marks : {TDirectionMarks::Isolates, TDirectionMarks::Embeddings}) {
            EXPECT_EQ(Shown(Typed(typed), 1000, 20, marks), Dialog(typed));
        }
    }
    EXPECT_EQ(Shown(Plain(u"Floating point overflow")), u"Floating point overflow." + Trailer);
    const TErrorReport report = Report(Typed(u"20 m"));
    EXPECT_EQ(report.Title, u"title");
    ASSERT_EQ(report.Message.size(), 1u);
    EXPECT_EQ(report.Message[0].Before, u"\"");
    EXPECT_EQ(report.Message[0].UserText, u"20 m");
    EXPECT_EQ(report.Message[0].After, Tail);
    EXPECT_FALSE(report.Message[0].Isolate);
    EXPECT_EQ(ClosingText(), Trailer);
}

// The user's text is where the raise put it, whatever it holds: quotes and the fixed words
// typed into a field stay the user's, and a message of its own with quotes in it holds none.
TEST(ErrorReport, TheUserTextIsWhereTheFaultSaysItIs) {
    struct Case {
        TFault fault;
        std::u16string before, userText, after;
    } cases[] = {
        {Typed(u"a\"b"), u"\"", u"a\"b", Tail},
        {Typed(u"\"\" is an invalid float"), u"\"", u"\"\" is an invalid float", Tail},
        {Typed(u"\""), u"\"", u"\"", Tail},
        {Plain(u"say \"x\" twice"), u"", u"say \"x\" twice.", u""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault.Message);
        const TErrorReport report = Report(c.fault);
        ASSERT_EQ(report.Message.size(), 1u);
        EXPECT_EQ(Units(report.Message[0].Before), Units(c.before));
        EXPECT_EQ(Units(report.Message[0].UserText), Units(c.userText));
        EXPECT_EQ(Units(report.Message[0].After), Units(c.after));
    }
}

TEST(ErrorReport, ClosingLinesAreNeverShortened) {
    const TFault message = Typed(std::u16string(300, u'7'));
    for (const int maxWidth : {0, 10, FixedWidth}) {
        for (const int maxLines : {0, 1, 5}) {
            const TErrorReport report = Report(message, maxWidth, maxLines);
            EXPECT_EQ(report.Width, FixedWidth);
            const auto lines = Lines(report.Text(TDirectionMarks::Isolates));
            ASSERT_EQ(lines.size(), 4u);
            EXPECT_EQ(u"\n\n" + lines[2] + u"\n" + lines[3], Trailer);
            // The message uses the width that the closing lines take anyway.
            EXPECT_EQ(Characters(lines[0]), FixedWidth);
            EXPECT_EQ(lines[0].substr(0, 2), u"\"7");
            EXPECT_EQ(lines[0].substr(lines[0].size() - 14), u"invalid float.");
            EXPECT_NE(lines[0].find(u'\u2026'), std::u16string::npos);
        }
    }
}

// However narrow the room, the cut falls inside the user's text: the quotes and the words
// after them stay whole, and a line wider than the room keeps both ends of what was typed.
TEST(ErrorReport, ALongLineIsCutInsideTheUserTextOnly) {
    const std::u16string letters = u"abcdefghijklmnopqrstuvwxyz";
    struct Case {
        TFault message;
        int maxWidth;
        std::u16string shown; // the first line
    } cases[] = {
        // Quoted: 44 units are the quote, 21 of the user's text around "…" and the tail.
        {Typed(letters + letters), 0, u"\"abcdefghij\u2026qrstuvwxyz" + Tail},
        {Typed(letters + letters), 60, u"\"abcdefghijklmnopqr\u2026ijklmnopqrstuvwxyz" + Tail},
        {Typed(letters + letters), 75, u"\"" + letters + letters + Tail},
        // A user's text of many lines: its first line keeps the quote, its last the tail.
        {Typed(letters + letters + u"\n" + letters + letters), 0,
         u"\"abcdefghijklmnopqrstu\u2026fghijklmnopqrstuvwxyz"},
        // Longer than the room is wide: cut to its ends first, then to the room.
        {Typed(std::u16string(9000, u'x') + u"END"), 0,
         u"\"" + std::u16string(10, u'x') + u"\u2026" + std::u16string(7, u'x') + u"END" + Tail},
        // Accents that take no room fit any width, but no more of them than the room is wide.
        {Typed(u"1" + std::u16string(64000, u'\u0301')), 0,
         u"\"1" + std::u16string(21, u'\u0301') + u"\u2026" + std::u16string(22, u'\u0301') + Tail},
        // A message that holds no user's text is cut as a whole, in its middle.
        {Plain(std::u16string(50, u'y') + u"z"), 0,
         std::u16string(22, u'y') + u"\u2026" + std::u16string(19, u'y') + u"z."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message.Message.substr(0, 30));
        const TErrorReport report = Report(c.message, c.maxWidth);
        const auto lines = Lines(report.Text(TDirectionMarks::Isolates));
        EXPECT_EQ(Units(lines[0]), Units(c.shown));
        EXPECT_LE(Characters(lines[0]), report.Width);
        // Units too: no more than the room is wide, and the "…".
        EXPECT_LE(report.Message[0].UserText.size(), static_cast<std::size_t>(report.Width) + 1);
    }
    // The last line of a user's text of many lines keeps the closing quote and the tail.
    const auto lines = Lines(Shown(Typed(letters + u"\n" + letters + letters), 0));
    EXPECT_EQ(Units(lines[1]), Units(u"abcdefghijk\u2026qrstuvwxyz" + Tail));
    // A line that fits with a measure where every character but the quotes is wide.
    const auto wide = [](std::u16string_view text) {
        int n = 0;
        for (const char16_t c : text) {
            n += c == u'"' ? 1 : 3;
        }
        return n;
    };
    const TErrorReport report = MakeErrorReport(Typed(letters), {}, {0, 20}, wide);
    ASSERT_EQ(report.Message.size(), 1u);
    EXPECT_EQ(report.Message[0].Before, u"\"");
    EXPECT_EQ(report.Message[0].After, Tail);
    EXPECT_NE(report.Message[0].UserText.find(u'\u2026'), std::u16string::npos);
}

TEST(ErrorReport, AMessageOfManyLinesKeepsItsFirstAndLastLines) {
    std::u16string message;
    for (int i = 0; i < 100; ++i) {
        message += u"line " + std::u16string(1, static_cast<char16_t>(u'A' + i % 26)) + u"\n";
    }
    message += u"last";
    struct Case {
        int maxLines;
        std::vector<std::u16string> lines;
    } cases[] = {
        {9,
         {u"line A", u"line B", u"line C", u"line D", u"\u2026", u"line T", u"line U", u"line V",
          u"last."}},
        {4, {u"line A", u"\u2026", u"line V", u"last."}},
        {0, {u"line A", u"\u2026", u"last."}}, // never fewer than first, "…" and last
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.maxLines);
        auto expected = c.lines;
        expected.insert(expected.end(), {u"", ClosingOk, ClosingCancel});
        EXPECT_EQ(Lines(Shown(Plain(message), 1000, c.maxLines)), expected);
    }
}

TEST(ErrorReport, ALineEndsAtEachBreakWhereverItLies) {
    // Breaks at every place within and across the steps in which the lines are found.
    for (std::size_t first = 0; first < 10; ++first) {
        for (std::size_t second = 0; second < 6; ++second) {
            const std::u16string a(first, u'a'), b(second, u'b');
            SCOPED_TRACE(testing::Message() << first << " " << second);
            auto expected = std::vector<std::u16string>{a, b, u"c."};
            expected.insert(expected.end(), {u"", ClosingOk, ClosingCancel});
            EXPECT_EQ(Lines(Shown(Plain(a + u"\n" + b + u"\nc"))), expected);
        }
    }
}

TEST(ErrorReport, NoCutLeavesHalfASurrogatePair) {
    // Pairs at even and at odd offsets, and around the long line's probe.
    const std::u16string pairs = u"a\U0001F600\U0001F601b\U00010900\U0001F602cd\U0001F603";
    std::u16string eight;
    for (int i = 0; i < 8; ++i) {
        eight += pairs;
    }
    const TFault texts[] = {Plain(eight), Plain(u"x" + eight),
                            Plain(std::u16string(3999, u'7') + u"\U0001F600" + pairs +
                                  std::u16string(8000, u'7') + u"\U0001F601"),
                            Typed(eight), Typed(u"x" + eight)};
    for (const TFault& text : texts) {
        for (int maxWidth = FixedWidth; maxWidth < 80; ++maxWidth) {
            for (const auto marks : {TDirectionMarks::Isolates, TDirectionMarks::Embeddings}) {
                const std::u16string shown = Shown(text, maxWidth, 20, marks);
                for (std::size_t i = 0; i < shown.size(); ++i) {
                    const bool paired =
                        IsHighSurrogate(shown[i])
                            ? i + 1 < shown.size() && IsLowSurrogate(shown[i + 1])
                            : !IsLowSurrogate(shown[i]) || (i > 0 && IsHighSurrogate(shown[i - 1]));
                    ASSERT_TRUE(paired) << maxWidth << " at " << i << ": " << Units(shown);
                }
            }
        }
    }
}

TEST(ErrorReport, ZeroIsShownAndReadAsAPlaceholder) {
    const std::u16string typed(u"2\0"
                               u"0",
                               3);
    const TErrorReport report = Report(Typed(typed));
    EXPECT_EQ(report.Text(TDirectionMarks::Isolates), Dialog(u"2\u24000"));
    EXPECT_EQ(report.AccessibleText, Dialog(u"2\u24000"));
}

TEST(ErrorReport, TheAccessibleTextIsWholeAndItsDescriptionBounded) {
    constexpr std::size_t Limit = TErrorReport::DescriptionLimit;
    constexpr std::size_t Tail500 = TErrorReport::DescriptionTail;
    // Whole and unmarked, however little the screen shows.
    const std::u16string rtl = u"\u202Eabc" + std::u16string(500, u'7');
    EXPECT_EQ(Report(Typed(rtl), 0, 0).AccessibleText, Dialog(rtl));
    // Up to the bound the description is the whole text, beyond it the start and the end.
    const std::u16string fits(Limit - Trailer.size() - 1, u'7');
    EXPECT_EQ(Report(Plain(fits)).Description(), fits + u"." + Trailer);
    const std::u16string huge = Invalid(std::u16string(1'000'000, u'7'));
    const std::u16string described = Report(Typed(std::u16string(1'000'000, u'7'))).Description();
    EXPECT_EQ(described.size(), Limit + 1);
    EXPECT_EQ(described.substr(0, Limit - Tail500),
              (huge + u"." + Trailer).substr(0, Limit - Tail500));
    EXPECT_EQ(described.substr(Limit - Tail500, 1), u"\u2026");
    EXPECT_EQ(described.substr(described.size() - 23 - Trailer.size()), u"7" + Tail + Trailer);
    // A character outside the BMP is never cut in half.
    std::u16string pairs;
    for (std::size_t i = 0; i < Limit; ++i) {
        pairs += u"\U0001F642";
    }
    const std::u16string cut = Report(Plain(pairs)).Description();
    const std::size_t at = cut.find(u'\u2026');
    EXPECT_FALSE(IsHighSurrogate(cut[at - 1]));
    EXPECT_FALSE(IsLowSurrogate(cut[at + 1]));
}

TEST(ErrorReport, OnlyALineThatCanReorderIsSetApart) {
    constexpr auto Isolates = TDirectionMarks::Isolates;
    constexpr auto Embeddings = TDirectionMarks::Embeddings;
    const std::u16string tail = u"\" is an invalid float.";
    const std::u16string hebrew = u"\u05E9\u05DC\u05D5\u05DD";
    struct Case {
        std::u16string typed;
        TDirectionMarks marks;
        std::u16string message; // the message lines as shown
    } cases[] = {
        {u"\u202Eabc", Isolates, u"\u200E\"\u2068\u202Eabc\u2069" + tail},
        {u"\u202Eabc", Embeddings, u"\u200E\"\u202A\u202Eabc\u202C\u202C" + tail},
        {hebrew, Isolates, u"\u200E\"\u2068" + hebrew + u"\u2069" + tail},
        {hebrew, Embeddings, u"\u200E\"\u202A" + hebrew + u"\u202C" + tail},
        {u"\u0661\u0662", Embeddings, u"\u200E\"\u202A\u0661\u0662\u202C" + tail},
        {u"\U00010900", Embeddings, u"\u200E\"\u202A\U00010900\u202C" + tail},
        {u"a\u200Fb", Embeddings, u"\u200E\"\u202Aa\u200Fb\u202C" + tail},
        // What the user's text closes itself needs no closing; what it leaves open does.
        {u"\u202Bx\u202C", Embeddings, u"\u200E\"\u202A\u202Bx\u202C\u202C" + tail},
        {u"\u202Bx\u202C\u202C", Embeddings, u"\u200E\"\u202A\u202Bx\u202C\u202C\u202C" + tail},
        {u"\u2067\u202Bx", Embeddings, u"\u200E\"\u202A\u2067\u202Bx\u202C\u2069\u202C" + tail},
        {u"\u2067\u202Bx", Isolates, u"\u200E\"\u2068\u2067\u202Bx\u2069\u2069" + tail},
        {u"\u2067\u202Bx\u2069", Embeddings, u"\u200E\"\u202A\u2067\u202Bx\u2069\u202C" + tail},
        {u"\u202B\u2067x\u202C", Embeddings,
         u"\u200E\"\u202A\u202B\u2067x\u202C\u2069\u202C\u202C" + tail},
        // Over lines, each line on its own; a line that cannot reorder stays as it is.
        {u"\u202Eab\nc\nd\u202E", Isolates,
         u"\u200E\"\u2068\u202Eab\u2069\nc\n\u200E\u2068d\u202E\u2069" + tail},
        {u"\u202Eab\nc\nd\u202E", Embeddings,
         u"\u200E\"\u202A\u202Eab\u202C\u202C\nc\n\u200E\u202Ad\u202E\u202C\u202C" + tail},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Units(c.typed));
        EXPECT_EQ(Units(Shown(Typed(c.typed), 1000, 20, c.marks)), Units(c.message + Trailer));
    }
    // A message that holds no user's text is set apart as a whole line.
    EXPECT_EQ(Shown(Plain(hebrew)), u"\u200E\u2068" + hebrew + u".\u2069" + Trailer);
    // The parts that a toolkit with its own isolation (a browser's <bdi>) takes as they are.
    const TReportLine line = Report(Typed(u"\u2067x")).Message[0];
    EXPECT_TRUE(line.Isolate);
    EXPECT_EQ(line.Before, u"\"");
    EXPECT_EQ(line.ClosedUserText(Isolates), u"\u2067x\u2069");
    EXPECT_EQ(line.After, tail);
}

// Two thirds of the screen's width; half its height's lines less the three closing ones, and
// never fewer than five message lines.
TEST(DialogRoom, IsOneRuleOfTheScreenAndTheLineHeight) {
    struct Case {
        int width, height, lineHeight;
        int maxWidth, maxLines;
    } cases[] = {
        {1920, 1080, 15, 1280, 33}, {800, 600, 15, 533, 17}, {360, 640, 18, 240, 14},
        {320, 100, 20, 213, 5},     {800, 600, 0, 533, 297}, {0, 0, 15, 0, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        const TRoom room = DialogRoom(c.width, c.height, c.lineHeight);
        EXPECT_EQ(room.Width, c.maxWidth);
        EXPECT_EQ(room.Lines, c.maxLines);
    }
}

TEST(CanReorder, RightToLeftLettersAndDirectionControls) {
    for (const std::u16string text :
         {u"\u05D0", u"\u0627", u"\u0661", u"\u0710", u"\u0780", u"\u07C0", u"\uFB1D", u"\uFEFC",
          u"\U00010900", u"\U0001E900", u"\u200E", u"\u200F", u"\u061C", u"\u202A", u"\u202E",
          u"\u2066", u"\u2069"}) {
        EXPECT_TRUE(CanReorder(u"a" + text + u"b")) << Units(text);
    }
    for (const std::u16string text : {u"", u"abc 123", u"\u0434\u0432\u0430", u"\u00E9\u4E2D",
                                      u"\U0001F600", u"\uFEFF", u"\u200D", u"\u2065", u"\u202F"}) {
        EXPECT_FALSE(CanReorder(text)) << Units(text);
    }
}

} // namespace
} // namespace trajectory
