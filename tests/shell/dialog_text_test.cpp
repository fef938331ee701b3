// SPDX-License-Identifier: MIT
// What the error dialog shows of its text: shortened to the room it has, the user's text set
// apart only where it could reorder the dialog's words. Measured with one unit a character.
#include "ErrorText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace trajectory {
namespace {

// The two leading line breaks make a blank line, so a text built with this ends in three more
// lines: an empty one and the two fixed ones. DialogTextShown treats this ending apart from the
// message before it: the tests below expect it back whole however little room is given.
const std::u16string Trailer =
    u"\n\nPress OK to ignore and risk data corruption.\nPress Cancel to kill the program.";
// The longer of the two fixed lines. Since they are never cut, this is the least width a message
// gets when they follow it, even if the caller asks for less.
constexpr int FixedWidth = 44; // "Press OK to ignore and risk data corruption."

// One unit a character: a surrogate pair is one.
int Characters(std::u16string_view text) {
    int n = 0;
    for (const char16_t c : text) {
        // Counts each unit except a low surrogate, so U+1F600, stored as D83D DE00, adds 1 through
        // its first half and 0 through its second.
        n += c < 0xDC00 || c > 0xDFFF ? 1 : 0;
    }
    return n;
}

// The defaults leave ample room, so a test that gives neither limit sees only the effect of
// direction marks and replaced characters. Tests of shortening pass their own limits.
std::u16string Shown(std::u16string_view text, int maxWidth = 1000, int maxLines = 20,
                     TDirectionMarks marks = TDirectionMarks::Isolates) {
    return DialogTextShown(text, maxWidth, maxLines, Characters, marks);
}

std::vector<std::u16string> Lines(const std::u16string& text) {
    // Starting with one empty line keeps blank and trailing lines: "a\n\nb" gives three entries
    // and an empty text gives one. The checks on the blank line before the fixed lines depend on
    // this.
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

// The typed text goes in unescaped between the quotes, so a line break in it makes a message of
// several lines, with the opening quote on the first and the closing quote on the last.
std::u16string Invalid(std::u16string_view typed) {
    return u"\"" + std::u16string(typed) + u"\" is an invalid float." + Trailer;
}

// Makes invisible marks readable in a failure message. Printable ASCII stays, anything else
// becomes its decimal value in angle brackets: U+202E is written <8238>, and a surrogate pair
// appears as two numbers.
std::string Units(std::u16string_view text) {
    std::string units;
    for (const char16_t c : text) {
        units += (c >= 0x20 && c < 0x7F) ? std::string(1, static_cast<char>(c))
                                         : "<" + std::to_string(static_cast<unsigned>(c)) + ">";
    }
    return units;
}

// Non-ASCII text alone must not bring in marks: Cyrillic letters and an emoji come back unchanged
// under both kinds, as do format specifiers, markup and a line break.
TEST(DialogTextShown, ATextThatFitsAndCannotReorderIsShownExactly) {
    for (const std::u16string typed : {u"", u"x", u"%s%d%1%n", u"<b>x</b>&amp;",
                                       u"\u0434\u0432\u0430", u"\U0001F600 20", u"1\n2"}) {
        SCOPED_TRACE(Units(typed));
        for (const auto marks : {TDirectionMarks::Isolates, TDirectionMarks::Embeddings}) {
            EXPECT_EQ(Shown(Invalid(typed), 1000, 20, marks), Invalid(typed));
        }
    }
    EXPECT_EQ(Shown(u"Floating point overflow." + Trailer), u"Floating point overflow." + Trailer);
    EXPECT_EQ(Shown(u"no fixed part"), u"no fixed part");
}

// Limits down to zero still give four lines: one of message, the blank one and the two fixed ones.
// The 300 digits are cut in the middle, so the opening quote and the end of the sentence both
// survive.
TEST(DialogTextShown, FixedLinesAreNeverShortened) {
    const std::u16string text = Invalid(std::u16string(300, u'7'));
    for (const int maxWidth : {0, 10, FixedWidth}) {
        for (const int maxLines : {0, 1, 5}) {
            const auto lines = Lines(Shown(text, maxWidth, maxLines));
            ASSERT_EQ(lines.size(), 4u);
            EXPECT_EQ(u"\n\n" + lines[2] + u"\n" + lines[3], Trailer);
            // The message uses the width that the fixed lines take anyway.
            EXPECT_EQ(Characters(lines[0]), FixedWidth);
            EXPECT_EQ(lines[0].substr(0, 2), u"\"7");
            EXPECT_EQ(lines[0].substr(lines[0].size() - 14), u"invalid float.");
            EXPECT_NE(lines[0].find(u'\u2026'), std::u16string::npos);
        }
    }
}

TEST(DialogTextShown, ALongLineKeepsBothEnds) {
    // The ellipsis takes one unit of the width and the rest is split between the ends, the odd one
    // going to the start: width 6 leaves 5, so 3 at the start and 2 at the end. Width 40 leaves
    // 39, so 20 and 19, the last 19 being 16 x's and END. These lines have no fixed part that
    // would widen them.
    struct Case {
        std::u16string line;
        int maxWidth;
        std::u16string shown;
    } cases[] = {
        {u"abcdefghij", 10, u"abcdefghij"},
        {u"abcdefghij", 9, u"abcd\u2026ghij"},
        {u"abcdefghij", 6, u"abc\u2026ij"},
        {u"abcdefghij", 1, u"\u2026"},
        // Too wide even at its first few thousand characters: cut to its ends first.
        {std::u16string(9000, u'x') + u"END", 40,
         std::u16string(20, u'x') + u"\u2026" + std::u16string(16, u'x') + u"END"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Units(c.line.substr(0, 20)));
        EXPECT_EQ(Shown(c.line, c.maxWidth), c.shown);
    }
}

TEST(DialogTextShown, AMessageOfManyLinesKeepsItsFirstAndLastLines) {
    std::u16string message;
    for (int i = 0; i < 100; ++i) {
        message += u"line " + std::u16string(1, static_cast<char16_t>(u'A' + i % 26)) + u"\n";
    }
    message += u"last";
    // The limit counts message lines with the ellipsis line, not the three lines of the fixed
    // part. Here the odd line goes to the end, unlike the odd character of a long line: limit 4
    // leaves 3, so 1 at the start and 2 at the end.
    struct Case {
        int maxLines;
        std::vector<std::u16string> lines;
    } cases[] = {
        {9,
         {u"line A", u"line B", u"line C", u"line D", u"\u2026", u"line T", u"line U", u"line V",
          u"last"}},
        {4, {u"line A", u"\u2026", u"line V", u"last"}},
        {0, {u"line A", u"\u2026", u"last"}}, // never fewer than first, "…" and last
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.maxLines);
        auto expected = c.lines;
        expected.insert(expected.end(), {u"", u"Press OK to ignore and risk data corruption.",
                                         u"Press Cancel to kill the program."});
        EXPECT_EQ(Lines(Shown(message + Trailer, 1000, c.maxLines)), expected);
    }
}

TEST(DialogTextShown, NoCutLeavesHalfASurrogatePair) {
    // Pairs at even and at odd offsets, and around the long line's probe.
    const std::u16string pairs = u"a\U0001F600\U0001F601b\U00010900\U0001F602cd\U0001F603";
    // In the last text the 3999 digits put a pair at offsets 3999 and 4000, so a cut after exactly
    // 4000 units would split it.
    std::u16string texts[] = {pairs + pairs + pairs, u"x" + pairs + pairs,
                              std::u16string(3999, u'7') + u"\U0001F600" + pairs +
                                  std::u16string(8000, u'7') + u"\U0001F601"};
    for (const std::u16string& text : texts) {
        for (int maxWidth = 0; maxWidth < 40; ++maxWidth) {
            for (const auto marks : {TDirectionMarks::Isolates, TDirectionMarks::Embeddings}) {
                const std::u16string shown = Shown(text, maxWidth, 20, marks);
                for (std::size_t i = 0; i < shown.size(); ++i) {
                    const bool high = shown[i] >= 0xD800 && shown[i] <= 0xDBFF;
                    const bool low = shown[i] >= 0xDC00 && shown[i] <= 0xDFFF;
                    // A high half needs a low one right after it, and a low half needs a high one
                    // right before it; any other unit passes. Checking both directions catches a
                    // cut on either side of the ellipsis.
                    const bool paired =
                        high ? i + 1 < shown.size() && shown[i + 1] >= 0xDC00 &&
                                   shown[i + 1] <= 0xDFFF
                             : !low || (i > 0 && shown[i - 1] >= 0xD800 && shown[i - 1] <= 0xDBFF);
                    ASSERT_TRUE(paired) << maxWidth << " at " << i << ": " << Units(shown);
                }
            }
        }
    }
}

TEST(DialogTextShown, ZeroIsShownAsAPlaceholder) {
    EXPECT_EQ(Shown(Invalid(std::u16string(u"2\0"
                                           u"0",
                                           3))),
              Invalid(u"2\u24000"));
}

TEST(DialogTextShown, OnlyALineThatCanReorderIsSetApart) {
    constexpr auto Isolates = TDirectionMarks::Isolates;
    constexpr auto Embeddings = TDirectionMarks::Embeddings;
    const std::u16string tail = u"\" is an invalid float.";
    const std::u16string hebrew = u"\u05E9\u05DC\u05D5\u05DD";
    // A line set apart starts with U+200E, then the typed part is wrapped in U+2068 and U+2069, or
    // in U+202A and U+202C for embeddings. Whatever the typed text leaves open is closed innermost
    // first, before the wrapper. With isolates, U+2069 also ends embeddings opened inside it, so
    // they get no U+202C of their own. In the case U+202B U+2067 x U+202C, the typed U+202C stands
    // inside the isolate and cannot close the outer embedding, so both are closed afterwards.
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
        // Compared through Units so that a failure shows the marks as numbers instead of
        // reordering the output.
        EXPECT_EQ(Units(Shown(Invalid(c.typed), 1000, 20, c.marks)), Units(c.message + Trailer));
    }
    // A message without quotes is set apart as a whole line.
    EXPECT_EQ(Shown(hebrew + u"." + Trailer), u"\u200E\u2068" + hebrew + u".\u2069" + Trailer);
}

TEST(CanReorder, RightToLeftLettersAndDirectionControls) {
    // Each sample stands between two Latin letters, so one such character in the middle of
    // otherwise plain text has to be enough.
    for (const std::u16string text :
         {u"\u05D0", u"\u0627", u"\u0661", u"\u0710", u"\u0780", u"\u07C0", u"\uFB1D", u"\uFEFC",
          u"\U00010900", u"\U0001E900", u"\u200E", u"\u200F", u"\u061C", u"\u202A", u"\u202E",
          u"\u2066", u"\u2069"}) {
        EXPECT_TRUE(CanReorder(u"a" + text + u"b")) << Units(text);
    }
    // Several of these sit right beside characters that do count, and so pin the edges of the
    // ranges: U+200D before U+200E, U+202F after U+202E, and U+2065 before U+2066.
    for (const std::u16string text : {u"", u"abc 123", u"\u0434\u0432\u0430", u"\u00E9\u4E2D",
                                      u"\U0001F600", u"\uFEFF", u"\u200D", u"\u2065", u"\u202F"}) {
        EXPECT_FALSE(CanReorder(text)) << Units(text);
    }
}

} // namespace
} // namespace trajectory
