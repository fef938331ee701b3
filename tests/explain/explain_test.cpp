// SPDX-License-Identifier: MIT
#include "Explain.h"
#include "Numbers.h"
#include "Texts.h"
#include "pressed.h"

#include "AngleScan.h"
#include "Language.h"
#include "PassingWindow.h"
#include "Unicode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace trajectory::explain {
namespace {

using std::string_view_literals::operator""sv;

// The cases fit one rule: the list is walked in order of preference, the first entry that is
// English or Russian decides, and other languages are passed over. So en-GB before ru gives
// English, uk before ru gives Russian, and a list with neither gives English. Letter case and the
// separator before the region make no difference.
TEST(Language, RussianForRussianReadersAndEnglishOtherwise) {
    const struct {
        std::vector<std::string_view> preferred;
        TLanguage language;
    } cases[] = {
        {{}, TLanguage::English},
        {{"ru"}, TLanguage::Russian},
        {{"ru-RU", "en-US"}, TLanguage::Russian},
        {{"RU"}, TLanguage::Russian},
        {{"ru_RU"}, TLanguage::Russian},
        {{"en-GB", "ru"}, TLanguage::English},
        // A reader who prefers another language, then Russian, reads Russian rather than English.
        {{"uk", "ru", "en"}, TLanguage::Russian},
        {{"de-DE", "fr"}, TLanguage::English},
        {{"rue"}, TLanguage::English}, // Rusyn is not Russian
        {{""}, TLanguage::English},
    };
    for (const auto& c : cases) {
        // front() of an empty list is undefined, so the case with no preferences needs a label of
        // its own.
        EXPECT_EQ(ChooseLanguage(c.preferred), c.language)
            << (c.preferred.empty() ? "(none)"sv : c.preferred.front());
    }
    EXPECT_EQ(LanguageTag(TLanguage::English), "en");
    EXPECT_EQ(LanguageTag(TLanguage::Russian), "ru");
}

// The placeholders of a text, "{1}" to "{9}".
std::multiset<char> Placeholders(std::string_view text) {
    // A multiset keeps repeats and ignores order: "{2} after {1}, {1}" gives 1, 1, 2. A
    // translation may reorder its values, but it must use each one as often as the other language
    // does.
    std::multiset<char> found;
    // The sum on the left keeps the bound right for short texts: size() - 2 is unsigned and would
    // wrap round for a text of fewer than two bytes.
    for (std::size_t i = 0; i + 2 < text.size(); ++i) {
        if (text[i] == '{' && text[i + 2] == '}') {
            found.insert(text[i + 1]);
        }
    }
    return found;
}

// Each text is written in both languages, says the same numbers in both, and reads as its
// language to the rule that marks a text's language for screen readers.
TEST(Texts, EveryTextInBothLanguagesWithTheSameValues) {
    // The loop relies on NotRead being the last enumerator and on the values running from 0
    // without gaps. A text added after NotRead would not be checked.
    for (int i = 0; i <= static_cast<int>(TText::NotRead); ++i) {
        const auto id = static_cast<TText>(i);
        const std::string_view english = Text(id, TLanguage::English);
        const std::string_view russian = Text(id, TLanguage::Russian);
        SCOPED_TRACE(english);
        // An empty text ends the whole test here, so the ids after it go unchecked until it is
        // filled in.
        ASSERT_FALSE(english.empty());
        ASSERT_FALSE(russian.empty());
        EXPECT_EQ(Placeholders(english), Placeholders(russian));
        const std::u16string englishText = Utf16FromUtf8(english);
        const std::u16string russianText = Utf16FromUtf8(russian);
        // The English text decides whether there is anything to mark. If it has no language of its
        // own, the Russian one must have none either; otherwise each must be recognised as its own
        // language.
        const bool words = TextLanguage(englishText) != "";
        EXPECT_EQ(TextLanguage(englishText), words ? "en" : "");
        EXPECT_EQ(TextLanguage(russianText), words ? "ru" : "");
    }
}

// Placeholders count from 1. One without a value stays as written, as does a lone brace. Values
// are not searched again: "{1}" filled with "{2}" stays "{2}" although a second value is there.
TEST(Texts, FillPutsEachValueInItsPlace) {
    EXPECT_EQ(Fill("{2} after {1}, {1} again", {"one", "two"}), "two after one, one again");
    EXPECT_EQ(Fill("{3} has no value, nor {", {"one"}), "{3} has no value, nor {");
    EXPECT_EQ(Fill("{1}", {"{2}", "no second pass"}), "{2}");
}

// Down and Up go towards minus and plus infinity, not towards and away from zero: −0.001 becomes
// −0.01 rounded down and 0.00 rounded up. MeasureText keeps two decimals for ordinary sizes and
// four significant digits before a power of ten, so −123456 rounded down is −1.235×10⁵.
TEST(Numbers, WrittenWithTheSeparatorAndTheRoundingAsked) {
    using R = TRounding;
    const struct {
        // A pointer to the function under test lets both writers, which share a signature, use one
        // table.
        std::string (*write)(double, TRounding, char);
        double value;
        TRounding rounding;
        char decimal;
        std::string_view text;
    } cases[] = {
        {DegreesText, 23.69732761995, R::Down, '.', "23.69"},
        {DegreesText, 36.19482676354, R::Up, ',', "36,20"},
        {DegreesText, 36.19482676354, R::Nearest, '.', "36.19"},
        {DegreesText, 45, R::Up, '.', "45.00"}, // a bound on a hundredth stays there
        {DegreesText, 0.0000001, R::Down, '.', "0.00"},
        {DegreesText, 90.0456, R::Up, '.', "90.05"},
        {DegreesText, -0.001, R::Down, '.', "−0.01"},
        {DegreesText, -0.001, R::Up, '.', "0.00"}, // no sign on a zero
        {MeasureText, 17.1551768662754, R::Up, '.', "17.16"},
        {MeasureText, 17.1551768662754, R::Down, ',', "17,15"},
        {MeasureText, 0, R::Up, '.', "0.00"},
        {MeasureText, 3.13209244921661e150, R::Up, '.', "3.133×10¹⁵⁰"},
        {MeasureText, 3.13209244921661e150, R::Down, ',', "3,132×10¹⁵⁰"},
        {MeasureText, 1.2e-7, R::Nearest, '.', "1.200×10⁻⁷"},
        {MeasureText, 9.99951e-3, R::Up, '.', "1.000×10⁻²"},    // rounded up into the next power
        {MeasureText, 6.1e164, R::Nearest, '.', "6.100×10¹⁶⁴"}, // about the most a sentence writes
        {MeasureText, 4.9e-324, R::Up, '.', "4.941×10⁻³²⁴"},
        {MeasureText, -123456, R::Down, '.', "−1.235×10⁵"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.write(c.value, c.rounding, c.decimal), c.text) << static_cast<double>(c.value);
    }
    // FieldText takes no rounding direction. It keeps up to six significant digits and drops
    // trailing zeros, so 123456.7 becomes 123457, while 1e6 already needs a power of ten.
    const struct {
        double value;
        char decimal;
        std::string_view text;
    } fields[] = {
        {5, '.', "5"},
        {0.5, ',', "0,5"},
        {-30, ',', "−30"},
        {17.16, '.', "17.16"},
        {123456.7, '.', "123457"},
        {0.0001234, ',', "1,234×10⁻⁴"},
        {1e-200, '.', "1×10⁻²⁰⁰"},
        {1e6, '.', "1×10⁶"},
        {std::numeric_limits<double>::max(), '.', "1.79769×10³⁰⁸"},
        {std::numeric_limits<double>::denorm_min(), '.', "4.94066×10⁻³²⁴"},
        {-0.0, '.', "0"},
    };
    for (const auto& f : fields) {
        EXPECT_EQ(FieldText(f.value, f.decimal), f.text) << f.value;
    }
    EXPECT_DOUBLE_EQ(MeasureValue(17.1551768662754, TRounding::Up), 17.16); // x87: to an ulp
    // The quotient is compared because at 1e150 neighbouring doubles lie so far apart that an
    // absolute tolerance would mean nothing.
    EXPECT_NEAR(MeasureValue(3.13209244921661e150, TRounding::Up) / 3.133e150, 1, 1e-15);
}

// Takes the record of a real press and rewrites it as one that ended at the given angle with
// nothing appended. The angle has to lie below the first one that passes, as 12 does for 20, 30,
// 5, where 24 is the first.
TScanRecord Stopped(const char* v0, const char* s, const char* h, int at) {
    TScanRecord record = Pressed(v0, s, h);
    record.Examined = at;
    record.Appended.reset();
    return record;
}

// A press that appended an angle the exact window does not hold: the scan's roundings can do
// that only on a bound, and the sentence then names the whole degrees alone.
TScanRecord OnTheBound(const char* v0, const char* s, const char* h, int angle) {
    TScanRecord record = Pressed(v0, s, h);
    // This adds to what the press itself appended. For 5, 30, 5 that is nothing, so 45 is the only
    // angle in the record.
    record.Appended.set(static_cast<std::size_t>(angle));
    return record;
}

// The window's lower bound is written rounded down and its upper bound rounded up, so the written
// range holds the whole window. For 20, 30, 5 the bounds 23.6973° and 36.1948° become 23.69° and
// 36.20°. The whole degrees are listed separately, since the rounded bounds can't settle which of
// them pass.
TEST(ExplainPress, SaysWhatPassesOrWhyNothingDoes) {
    TScanRecord unread = Pressed("20", "x", "5");
    const struct {
        TScanRecord press;
        char decimal;
        std::string_view english, russian;
    } cases[] = {
        {Pressed("20", "30", "5"), '.',
         "Passes between 23.69° and 36.20° and between 63.31° and 66.35°; whole degrees 24–36, "
         "64–66.",
         "Проходят углы от 23.69° до 36.20° и от 63.31° до 66.35°; целые градусы: 24–36, 64–66."},
        {Pressed("20", "10", "8"), ',',
         "Passes between 7,10° and 46,71° and between 82,01° and 82,95°; whole degrees 8–46.",
         "Проходят углы от 7,10° до 46,71° и от 82,01° до 82,95°; целые градусы: 8–46."},
        // Stopped by an overflow at 90: the window says what the scan had no time to.
        {Pressed("1e155", "1e306", "1e307"), '.',
         "Passes between 0.02° and 84.37° and between 90.01° and 90.02°; whole degrees 1–84.",
         "Проходят углы от 0.02° до 84.37° и от 90.01° до 90.02°; целые градусы: 1–84."},
        {Pressed("5", "30", "5"), '.',
         "No throw at V0 = 5 m/s reaches S = 30 m above the ground; some whole degree passes "
         "from V0 = 17.16 m/s (at 45°).",
         "При V0 = 5 м/с ни один бросок не долетает до S = 30 м над землёй; целый угол проходит "
         "начиная с V0 = 17.16 м/с (при 45°)."},
        // 45° passes only up to 17.155177 m/s, below the 17.16 that the sentence would write.
        {Pressed("5", "30", "0.000001"), ',',
         "No throw at V0 = 5 m/s reaches S = 30 m above the ground; some whole degree passes "
         "only for V0 between 17,15 and 17,16 m/s (at 45°).",
         "При V0 = 5 м/с ни один бросок не долетает до S = 30 м над землёй; целый угол проходит "
         "только при V0 от 17,15 до 17,16 м/с (при 45°)."},
        // Stopped by an overflow at 0°, and too slow by far.
        {Pressed("1e-200", "1", "5"), '.',
         "No throw at V0 = 1×10⁻²⁰⁰ m/s reaches S = 1 m above the ground; some whole degree "
         "passes from V0 = 3.14 m/s (at 45°).",
         "При V0 = 1×10⁻²⁰⁰ м/с ни один бросок не долетает до S = 1 м над землёй; целый угол "
         "проходит начиная с V0 = 3.14 м/с (при 45°)."},
        {Pressed("1", "1e300", "1e300"), '.',
         "No throw at V0 = 1 m/s reaches S = 1×10³⁰⁰ m above the ground; some whole degree "
         "passes from V0 = 3.133×10¹⁵⁰ m/s (at 45°).",
         "При V0 = 1 м/с ни один бросок не долетает до S = 1×10³⁰⁰ м над землёй; целый угол "
         "проходит начиная с V0 = 3.133×10¹⁵⁰ м/с (при 45°)."},
        {Pressed("100", "10", "0.001"), '.',
         "Angles between 0.28° and 0.29° and between 89.76° and 89.77° pass, but no whole degree "
         "does.",
         "Проходят углы от 0.28° до 0.29° и от 89.76° до 89.77°, но среди них нет ни одного "
         "целого градуса."},
        {OnTheBound("5", "30", "5", 45), '.', "Whole degrees that pass: 45.",
         "Проходят целые градусы: 45."},
        {Pressed("0", "30", "5"), '.', "At V0 = 0 m/s the body is not thrown, so no angle passes.",
         "При V0 = 0 м/с тело не брошено, поэтому ни один угол не проходит."},
        {Pressed("20", "0", "5"), '.',
         "At S = 0 m every throw is at height 0, not above the ground, so no angle passes.",
         "При S = 0 м любой бросок находится на высоте 0, а не над землёй, поэтому ни один угол "
         "не проходит."},
        {Pressed("20", "-30.5", "5"), ',',
         "S = −30,5 m lies behind the point of launch, where no angle from 0° to 90° throws, so "
         "no angle passes.",
         "S = −30,5 м лежит позади точки броска, куда не летит ни один угол от 0° до 90°, "
         "поэтому ни один угол не проходит."},
        {Pressed("20", "30", "-1"), '.',
         "With H = −1 m no height is above 0 and below H, so no angle passes.",
         "При H = −1 м нет высоты выше 0 и ниже H, поэтому ни один угол не проходит."},
        {Pressed("20", "30", "0"), '.',
         "With H = 0 m no height is above 0 and below H, so no angle passes.",
         "При H = 0 м нет высоты выше 0 и ниже H, поэтому ни один угол не проходит."},
        {unread, '.', "No angle was tried: not every field could be read as a number.",
         "Углы не перебирались: не все поля удалось прочитать как числа."},
        {Stopped("20", "30", "5", 12), '.',
         "The press stopped at 12° with an overflow, before the whole degrees that would pass.",
         "Расчёт остановился на 12° из-за переполнения, не дойдя до целых градусов, которые "
         "проходят."},
    };
    // Language and decimal separator are independent arguments. Both sentences of a case get the
    // same separator, which is why some Russian texts here have a point and some English ones a
    // comma.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.english);
        const TSentence english = ExplainPress(c.press, TLanguage::English, c.decimal);
        EXPECT_EQ(english.Text, c.english);
        EXPECT_EQ(english.Language, "en");
        const TSentence russian = ExplainPress(c.press, TLanguage::Russian, c.decimal);
        EXPECT_EQ(russian.Text, c.russian);
        EXPECT_EQ(russian.Language, "ru");
    }
}

std::string Text(double value) {
    // The longest result has 24 characters: a sign, 17 digits, a point and an exponent such as
    // e-308. With the terminator that makes 25, which fits.
    char digits[32];
    // Seventeen significant digits read back to the same double (the page's C++ library has no
    // to_chars for floating point); the C locale writes them with a point.
    std::snprintf(digits, sizeof digits, "%.17g", value);
    return digits;
}

// The least speed that a too-slow press's sentence writes is one at which the angle it names
// passes: typed into V0, the press appends that angle.
TEST(ExplainPress, TheLeastSpeedWrittenPasses) {
    // The fixed seed gives the same 300 presses on every run, so a failure can be repeated.
    std::mt19937_64 engine(31);
    // The shift leaves 53 random bits, as many as a double holds exactly, and the factor scales
    // them to at least 0 and below 1. The standard distributions may give different numbers from
    // one library to another; this does not.
    const auto uniform = [&engine] { return static_cast<double>(engine() >> 11) * 0x1p-53; };
    for (int press = 0; press < 300; ++press) {
        // S runs from 0.1 to 1000 m and H from a hundredth of S to ten times S, spread evenly over
        // the powers of ten.
        const double s = std::pow(10.0, 4 * uniform() - 1);
        const double h = s * std::pow(10.0, 3 * uniform() - 2);
        // A throw at 0.001 m/s carries about v²/g, a ten-millionth of a metre, far short of the
        // smallest S. Every press is therefore too slow, as the assertion on the reason requires.
        const TScanRecord slow = Pressed("1e-3", Text(s).c_str(), Text(h).c_str());
        const TWhyNone why = WhyNone(slow);
        ASSERT_EQ(why.Reason, TNoneReason::TooSlow);
        // The speed is rounded up because a number below the least speed would leave the angle
        // failing. This is the value of the text that MeasureText writes below, so the comparison
        // judges what the reader sees.
        const double written = MeasureValue(static_cast<double>(why.Least.From), TRounding::Up);
        const std::string sentence = ExplainPress(slow, TLanguage::English, '.').Text;
        const std::string number =
            MeasureText(static_cast<double>(why.Least.From), TRounding::Up, '.');
        // Where the passing speeds also have an upper end, rounding up can reach or overshoot it:
        // for S = 30 and H = 0.000001 they end at 17.155177, below 17.16. The sentence must then
        // give a range, and as its written ends need not pass themselves, nothing is typed back.
        if (why.Least.Bounded && !(written < why.Least.Below)) {
            EXPECT_NE(sentence.find("only for V0 between"), std::string::npos) << sentence;
            continue;
        }
        ASSERT_NE(sentence.find("from V0 = " + number + " m/s"), std::string::npos) << sentence;
        // The speed goes in exactly as the sentence writes it, so the check covers the rounding
        // too. S and H are written again with all their digits, which makes this the same target
        // as in the slow press.
        const TScanRecord typed = Pressed(number.c_str(), Text(s).c_str(), Text(h).c_str());
        // Only the angle named in the sentence has to pass; other whole degrees may pass at that
        // speed as well.
        EXPECT_TRUE(typed.Appended[static_cast<std::size_t>(why.Least.Angle)])
            << number << ", " << Text(s) << ", " << Text(h);
    }
}

} // namespace
} // namespace trajectory::explain
