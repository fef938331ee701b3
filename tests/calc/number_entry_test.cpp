// SPDX-License-Identifier: MIT
#include "Errors.h"
#include "NumberEntry.h"
#include "wrapper_contract.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace trajectory {
namespace {

// Every pair of separators a user can have: decimal "." or ",", grouping ".", "," or blank.
std::vector<TFormatSettings> AllSettings() {
    std::vector<TFormatSettings> all;
    for (char decimal : {'.', ','}) {
        for (char thousands : {'.', ',', ' '}) {
            if (thousands != decimal) {
                all.push_back({decimal, thousands});
            }
        }
    }
    return all;
}

std::vector<TFormatSettings> NonBlankGrouping() {
    std::vector<TFormatSettings> all;
    for (const auto& s : AllSettings()) {
        if (s.ThousandSeparator != ' ') {
            all.push_back(s);
        }
    }
    return all;
}

const TFormatSettings CommaBlank{',', ' '};
const TFormatSettings PointComma{'.', ','};

// Expected values are written with enough digits for IEEE binary128 as well as the x87 format,
// and are met within a few units in the last place on both.
struct Case {
    std::string text;
    std::vector<TFormatSettings> settings;
    TNumberOutcome outcome;
    long double value = 0;
};

std::string Show(const TFormatSettings& s) {
    return std::string("decimal '") + s.DecimalSeparator + "' grouping '" + s.ThousandSeparator +
           "'";
}

std::string Digits(std::size_t n) {
    return std::string(n, '7');
}

TEST(ReadFloat, FollowsTheRulesInOrder) {
    using enum TNumberOutcome;
    const std::vector<Case> cases = {
        // Not numbers at all.
        {"", AllSettings(), Invalid},
        {" ", AllSettings(), Invalid},
        {".", AllSettings(), Invalid},
        {"-", AllSettings(), Invalid},
        {"+", AllSettings(), Invalid},
        {"e5", AllSettings(), Invalid},
        {"1e", AllSettings(), Invalid},
        {"1e+", AllSettings(), Invalid},
        {"0x10", AllSettings(), Invalid},
        {"inf", AllSettings(), Invalid},
        {"nan", AllSettings(), Invalid},
        {"- 5", AllSettings(), Invalid},
        {"1 5", NonBlankGrouping(), Invalid},
        {"12abc", AllSettings(), Invalid},
        // Trimming: bytes 0..32 at the ends only.
        {"  12  ", NonBlankGrouping(), Value, 12},
        {"\t\r\n12\x01", NonBlankGrouping(), Value, 12},
        {"  12x  ", NonBlankGrouping(), Invalid},
        {"12\xC2\xA0", AllSettings(), Invalid}, // a no-break space is not trimmed
        // Separators.
        {"9,81", {CommaBlank}, Value, 9.81L},
        {"9.81", {CommaBlank}, Invalid},
        {"1,2,3", {CommaBlank}, Invalid},
        {"9.81", {PointComma}, Value, 9.81L},
        {"9,81", {PointComma}, Invalid},
        {"1,000", {PointComma}, Invalid},
        {".5", {PointComma}, Value, 0.5L},
        {"5.", {PointComma}, Value, 5},
        {"2.5e-1", {PointComma}, Value, 0.25L},
        {"-,5", {CommaBlank}, Value, -0.5L},
        // Signs and exponents.
        {"+7", AllSettings(), Value, 7},
        {"-0", AllSettings(), Value, 0},
        {"1e3", AllSettings(), Value, 1000},
        {"1E+3", AllSettings(), Value, 1000},
        {"-12e-0", AllSettings(), Value, -12},
        // Length: 255 bytes after trimming may be a number, 256 may not.
        {Digits(255), AllSettings(), Value, 7.777777777777777777777777777777777777778e254L},
        {"  " + Digits(255) + "  ", NonBlankGrouping(), Value,
         7.777777777777777777777777777777777777778e254L},
        {Digits(256), AllSettings(), Invalid},
        {Digits(300), AllSettings(), Invalid},
        // The edges of the extended range.
        {"1e4932", AllSettings(), Value, 1e4932L},
        {"1e4933", AllSettings(), Overflow},
        {"120e4930", AllSettings(), Overflow},
        {"1e5000x", AllSettings(), Overflow}, // overflow wins over the bytes left
        {"1e-5000", AllSettings(), Value, 0},
        {"0e5000", AllSettings(), Value, 0},
        {"1e-9862", AllSettings(), Value, 0},
        {"0e9862", AllSettings(), Value, 0},
        {"1e-9863", AllSettings(), Overflow},
        {"0e9863", AllSettings(), Overflow},
        {"0e-9863", AllSettings(), Overflow},
        {"1e4294967296", AllSettings(), Overflow},
        {"1e-99999999999999999999999", AllSettings(), Overflow},
        // The fraction digits count against the exponent.
        {"0.00001e4936", {PointComma}, Value, 1e4931L},
        {"0.0e9863", {PointComma}, Value, 0},
    };
    for (const auto& c : cases) {
        for (const auto& s : c.settings) {
            SCOPED_TRACE("text \"" + c.text + "\" with " + Show(s));
            const TNumberReading reading = ReadFloat(c.text, s);
            ASSERT_EQ(reading.Outcome, c.outcome);
            if (c.outcome != Value || c.value == 0) {
                EXPECT_EQ(reading.Value, 0.0L);
                EXPECT_EQ(std::signbit(reading.Value), c.outcome == Value && c.text.find('-') == 0);
            } else {
                EXPECT_LE(std::fabs(reading.Value / c.value - 1), 8 * LDBL_EPSILON)
                    << reading.Value;
            }
            EXPECT_EQ(WrapperDisagreement(c.text, s, reading), "");
        }
    }
}

// The value of a text that ReadFloat reads as a number.
long double ValueOf(const std::string& text, const TFormatSettings& s) {
    const TNumberReading reading = ReadFloat(text, s);
    EXPECT_EQ(reading.Outcome, TNumberOutcome::Value) << text;
    return reading.Value;
}

TEST(ReadFloat, ShortDecimalsAreCorrectlyRounded) {
    EXPECT_EQ(ValueOf("9,81", CommaBlank), 9.81L);
    EXPECT_EQ(ValueOf("3.14", PointComma), 3.14L);
    EXPECT_EQ(ValueOf("1e-20", PointComma), 1e-20L);
}

// The powers of ten come from a table of correctly rounded factors; the result stays within a
// few units in the last place of the correctly rounded value, across the whole range.
TEST(ReadFloat, StaysCloseToTheCorrectlyRoundedValue) {
    const char* texts[] = {"1e27",
                           "1e28",
                           "123456789012345678901234567890",
                           "1e300",
                           "1e-300",
                           "6.02214076e23",
                           "1.7976931348623157e308",
                           "2e4931",
                           "1.18e4932",
                           "3.3e-4932",
                           "1e-4930",
                           "4.9e-324",
                           "9e4000",
                           "1e-4000"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        const long double value = ValueOf(text, PointComma);
        const long double exact = std::strtold(text, nullptr);
        EXPECT_LE(std::fabs(value - exact), 4 * std::fabs(exact) * LDBL_EPSILON);
    }
}

TEST(ReadFloat, TinyValuesBecomeSubnormalWithoutError) {
    const long double value = ValueOf("1e-4940", PointComma);
    EXPECT_GT(value, 0.0L);
    EXPECT_LT(value, LDBL_MIN);
}

TEST(StrToFloat, MessageQuotesTheTextExactlyAsTyped) {
    const std::string texts[] = {
        "", "  12x  ", "%s%n%1", "<b>x</b>", "\"", "1,5", std::string("a\0b", 3), "\xD0\x90"};
    for (const auto& text : texts) {
        try {
            StrToFloat(text, PointComma);
            ADD_FAILURE() << "no error for \"" << text << "\"";
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), "\"" + text + "\" is an invalid float");
        }
    }
}

TEST(StrToFloat, UsesTheRegionalSettings) {
    const TFormatSettings saved = FormatSettings;
    FormatSettings = CommaBlank;
    EXPECT_EQ(StrToFloat("9,81"), 9.81L);
    EXPECT_THROW(StrToFloat("9.81"), EConvertError);
    FormatSettings = saved;
    EXPECT_EQ(StrToFloat("9.81"), 9.81L);
}

} // namespace
} // namespace trajectory
