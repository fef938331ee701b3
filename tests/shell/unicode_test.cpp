// SPDX-License-Identifier: MIT
// UTF-8 and UTF-16: what is well formed, and the one policy for what is not.
#include "Unicode.h"

#include <gtest/gtest.h>

#include <string>

namespace trajectory {
namespace {

// Checks the conversions between UTF-8 and UTF-16 in both directions, with tables of well-formed
// and malformed input and then a round trip over a sample of code points. Malformed UTF-8 decodes
// to U+FFFD for each bad byte, while an unpaired surrogate encodes to a question mark. Hex lists
// bytes as decimal numbers, so "?20" gives "63 50 48 ", and a failed comparison shows bytes that
// may not print.
std::string Hex(std::string_view bytes) {
    std::string hex;
    for (const char c : bytes) {
        hex += std::to_string(static_cast<unsigned char>(c)) + " ";
    }
    return hex;
}

TEST(Unicode, SequenceLengthAndDecodingOfEveryKindOfSequence) {
    struct Case {
        const char* kind;
        // Text holding a zero is built with an explicit length, since a plain literal would end at
        // the zero.
        std::string utf8;
        std::size_t length; // of the sequence at its start
        std::u16string utf16;
    } cases[] = {
        {"empty", "", 0, u""},
        {"ASCII and zero", std::string("a\0", 2), 1, std::u16string(u"a\0", 2)},
        {"two bytes", "\xd0\xb4", 2, u"\u0434"},
        {"three bytes", "\xe2\x80\xa6", 3, u"\u2026"},
        {"four bytes", "\xf0\x9f\x99\x82", 4, u"\U0001F642"},
        {"the last code point", "\xf4\x8f\xbf\xbf", 4, u"\U0010FFFF"},
        {"just below the surrogates", "\xed\x9f\xbf", 3, u"\uD7FF"},
        {"just above them", "\xee\x80\x80", 3, u"\uE000"},
        // Each byte that begins no well-formed sequence is one U+FFFD.
        {"a lone continuation", "\x80", 0, u"\uFFFD"},
        {"bytes that never lead", "\xfe\xff", 0, u"\uFFFD\uFFFD"},
        {"cut short", "\xe2\x80", 0, u"\uFFFD\uFFFD"},
        {"cut short before ASCII",
         "\xd0"
         "a",
         0, u"\uFFFDa"},
        {"overlong two bytes", "\xc0\xaf", 0, u"\uFFFD\uFFFD"},
        {"overlong three bytes", "\xe0\x80\xaf", 0, u"\uFFFD\uFFFD\uFFFD"},
        {"overlong four bytes", "\xf0\x8f\xbf\xbf", 0, u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"a high surrogate", "\xed\xa0\x80", 0, u"\uFFFD\uFFFD\uFFFD"},
        {"a low surrogate", "\xed\xbf\xbf", 0, u"\uFFFD\uFFFD\uFFFD"},
        {"beyond U+10FFFF", "\xf4\x90\x80\x80", 0, u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"a bad byte in four", "\xf0\x9f\x41\x82", 0,
         u"\uFFFD\uFFFD"
         u"A\uFFFD"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        // Only the first sequence is measured: "a" and a zero give 1, not 2. Zero stands for empty
        // input as well as for a malformed start.
        EXPECT_EQ(Utf8SequenceLength(c.utf8), c.length);
        // The whole text is decoded, and decoding resumes at the very next byte after a bad one:
        // F0 9F 41 82 keeps its 41 as "A".
        EXPECT_EQ(Utf16FromUtf8(c.utf8), c.utf16);
    }
}

TEST(Unicode, EncodingPairsSurrogatesAndReducesAnUnpairedOneToAQuestionMark) {
    // A literal is split after \xD800 because the escape would otherwise take the digits "20" as
    // its own.
    struct Case {
        const char* kind;
        std::u16string utf16;
        std::string utf8;
    } cases[] = {
        {"ASCII and zero", std::u16string(u"20\0", 3), std::string("20\0", 3)},
        {"two and three bytes", u"\u00e9\u0434\u2026", "\xc3\xa9\xd0\xb4\xe2\x80\xa6"},
        {"a pair", u"\U0001F642", "\xf0\x9f\x99\x82"},
        {"the last code point", u"\U0010FFFF", "\xf4\x8f\xbf\xbf"},
        {"a lone high surrogate",
         u"\xD800"
         u"20",
         "?20"},
        {"a lone low surrogate", u"2\xDC00", "2?"},
        {"two high surrogates then a low one", u"\xD83D\xD83D\xDE42", "?\xf0\x9f\x99\x82"},
        {"a pair the wrong way round", u"\xDE42\xD83D", "??"},
        {"U+FFFD itself", u"\uFFFD", "\xef\xbf\xbd"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(Hex(Utf8FromUtf16(c.utf16)), Hex(c.utf8));
    }
    // What is well formed goes there and back unchanged.
    std::u16string every;
    // 0x3F is one less than 64, so successive samples run through all values of the low six bits,
    // which the last UTF-8 byte carries.
    for (char32_t code = 1; code < 0x110000; code += 0x3F) {
        // A surrogate alone would come back as "?" and break the round trip.
        if (code >= 0xD800 && code <= 0xDFFF) {
            continue;
        }
        if (code >= 0x10000) {
            // For U+1F642 the offset is 0xF642: its upper bits 0x3D give D83D, its low ten bits
            // 0x242 give DE42.
            every += static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10));
            every += static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF));
        } else {
            every += static_cast<char16_t>(code);
        }
    }
    EXPECT_EQ(Utf16FromUtf8(Utf8FromUtf16(every)), every);
}

TEST(Unicode, Surrogates) {
    for (const char16_t c : {u'\xD800', u'\xDBFF'}) {
        EXPECT_TRUE(IsHighSurrogate(c));
        EXPECT_FALSE(IsLowSurrogate(c));
    }
    for (const char16_t c : {u'\xDC00', u'\xDFFF'}) {
        EXPECT_TRUE(IsLowSurrogate(c));
        EXPECT_FALSE(IsHighSurrogate(c));
    }
    // D7FF and E000 are the direct neighbours of the surrogate range.
    for (const char16_t c : {u'\xD7FF', u'\xE000', u'a', u'\0'}) {
        EXPECT_FALSE(IsHighSurrogate(c) || IsLowSurrogate(c));
    }
    // The lowest and highest pairs must reach exactly U+10000 and U+10FFFF.
    EXPECT_EQ(CodePoint(u'\xD800', u'\xDC00'), U'\U00010000');
    EXPECT_EQ(CodePoint(u'\xD83D', u'\xDE42'), U'\U0001F642');
    EXPECT_EQ(CodePoint(u'\xDBFF', u'\xDFFF'), U'\U0010FFFF');
}

} // namespace
} // namespace trajectory
