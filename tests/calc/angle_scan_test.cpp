// SPDX-License-Identifier: MIT
#include "AngleScan.h"
#include "Errors.h"
#include "NumberEntry.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <type_traits>

namespace trajectory {
namespace {

static_assert(std::is_base_of_v<Exception, EConvertError>);
static_assert(std::is_base_of_v<EInterror, EDivByZero> && std::is_base_of_v<EExternal, EInterror>);
static_assert(std::is_base_of_v<EMathError, EInvalidOp> &&
              std::is_base_of_v<EMathError, EOverflow>);
static_assert(std::is_base_of_v<EExternal, EMathError> && std::is_base_of_v<Exception, EExternal>);

std::string Angles(int from, int to) {
    std::string text;
    for (int a = from; a <= to; ++a) {
        text += " " + std::to_string(a);
    }
    return text;
}

// A press starts from known module state and the default separators.
class AngleScanTest : public ::testing::Test {
protected:
    void SetUp() override {
        FormatSettings = {};
        V0 = S = H = L = 0;
        A = 0;
    }
};

struct Press {
    const char* edit1;
    const char* edit2;
    const char* edit3;
    std::string appended; // what the press adds to "label8"
    const char* error;    // the message of the error that stops it, or nullptr
    std::function<bool(const std::exception&)> isKind;
};

template <class E> bool Is(const std::exception& e) {
    return dynamic_cast<const E*>(&e) != nullptr;
}

// Every case below gives the same angles and the same fault with the x87 extended format and with
// IEEE binary128: no comparison lies close enough to flip between the two.
TEST_F(AngleScanTest, AppendsTheQualifyingAnglesOrStopsAtTheFault) {
    const Press presses[] = {
        {"20", "30", "5", Angles(24, 36) + Angles(64, 66), nullptr, nullptr},
        {"-20", "30", "5", Angles(24, 36) + Angles(64, 66), nullptr, nullptr},
        // With pi = 3.14159... the angle 82 would qualify too.
        {"20", "10", "8", Angles(8, 46), nullptr, nullptr},
        {"20", "30", "0", "", nullptr, nullptr},
        {"20", "30", "-5", "", nullptr, nullptr},
        {"20", "0", "5", "", nullptr, nullptr},
        {"20", "-30", "5", "", nullptr, nullptr},
        {"0", "30", "5", "", "Division by zero", Is<EDivByZero>},
        {"0", "0", "5", "", "Invalid floating point operation", Is<EInvalidOp>},
        // L is about -4.9e400 already at 0 degrees.
        {"1e-200", "1", "5", "", "Floating point overflow", Is<EOverflow>},
        // 85 to 89 do not qualify; at 90 L is about 4.8e308.
        {"1e155", "1e306", "1e307", Angles(1, 84), "Floating point overflow", Is<EOverflow>},
        {"", "30", "5", "", "\"\" is an invalid float", Is<EConvertError>},
        {"20", "30", "5 m", "", "\"5 m\" is an invalid float", Is<EConvertError>},
        {"1e400", "x", "5", "", "Floating point overflow", Is<EOverflow>},
        {"20", "1e4932", "5", "", "Floating point overflow", Is<EOverflow>},
    };
    for (const auto& press : presses) {
        SCOPED_TRACE(std::string(press.edit1) + " / " + press.edit2 + " / " + press.edit3);
        std::string text = "label8";
        if (press.error == nullptr) {
            AngleScan(press.edit1, press.edit2, press.edit3, text);
        } else {
            try {
                AngleScan(press.edit1, press.edit2, press.edit3, text);
                ADD_FAILURE() << "no error";
            } catch (const Exception& e) {
                EXPECT_EQ(e.Message(), press.error);
                EXPECT_TRUE(press.isKind(e)) << typeid(e).name();
            }
        }
        EXPECT_EQ(text, "label8" + press.appended);
    }
}

// Presses whose angle list depends on the last bits of L, so that each changes if L is compared
// before it is rounded to double, or if G or PI are only double-precision values (9.81 and 3.14
// are not exact in binary: as doubles they are off by about 5e-17 relative, as extended values
// by about 3e-20). The height H is chosen at the value L takes at one angle:
//   - 20 / 30 at 64 degrees: L rounds to 4.124081263576351 from 0.22 ulp below it; with G as a
//     double L is 3 ulps lower, with PI as a double 4 ulps lower, and unrounded it is below H:
//     each mistake lets 64 in.
//   - 20 / 30 at 25 degrees: L = 0.5479188142688138, 0.32 ulp above the extended value; G as a
//     double gives 6 ulps less, the unrounded value lies below: either lets 25 in.
//   - 20 / 30 with H one ulp above L at 25 degrees: 25 qualifies, but PI as a double raises L by
//     3 ulps and keeps it out.
// These figures come from an independent model of the press (tools/angle_scan_model.py) in exact
// rational arithmetic that rounds every operation to a 64-bit significand (and, to check, to
// binary128's 113 bits), with tan and cos from an 80-digit library: the same lists under both
// formats, every flip at least 0.02 ulp away from a rounding boundary.
//   - V0 = 1, S = the smallest double, 4.94e-324: L is S tan(a) less a term near 1e-640, so as a
//     double it is 0 while tan(a) < 1/2 (up to 26 degrees, tan 0.487; 27 has 0.509), then S,
//     2 S, ... Unrounded, every angle from 1 up qualifies. With H = 2 S (1e-323 rounds to it)
//     only L = S qualifies: tan(a) < 3/2, up to 56 degrees (tan 1.481; 57 has 1.538), where the
//     unrounded comparison goes on to 63 (tan 1.960; 64 has 2.047).
TEST_F(AngleScanTest, ComparesTheStoredLWithGAndPiInExtendedPrecision) {
    const Press presses[] = {
        {"20", "30", "4.124081263576351", Angles(24, 33) + Angles(65, 66), nullptr, nullptr},
        {"20", "30", "0.5479188142688138", Angles(24, 24), nullptr, nullptr},
        {"20", "30", "0.547918814268814", Angles(24, 25), nullptr, nullptr},
        {"1", "5e-324", "1", Angles(27, 90), nullptr, nullptr},
        {"1", "5e-324", "1e-323", Angles(27, 56), nullptr, nullptr},
    };
    for (const auto& press : presses) {
        SCOPED_TRACE(std::string(press.edit1) + " / " + press.edit2 + " / " + press.edit3);
        std::string text = "label8";
        AngleScan(press.edit1, press.edit2, press.edit3, text);
        EXPECT_EQ(text, "label8" + press.appended);
    }
}

TEST_F(AngleScanTest, EachPressAppendsToWhatTheLastOneLeft) {
    std::string text = "label8";
    AngleScan("20", "30", "5", text);
    AngleScan("20", "30", "5", text);
    EXPECT_EQ(text, "label8" + Angles(24, 36) + Angles(64, 66) + Angles(24, 36) + Angles(64, 66));
    // A failed press in between changes nothing, and the next one computes normally.
    EXPECT_THROW(AngleScan("0", "30", "5", text), EDivByZero);
    AngleScan("20", "10", "8", text);
    EXPECT_EQ(text, "label8" + Angles(24, 36) + Angles(64, 66) + Angles(24, 36) + Angles(64, 66) +
                        Angles(8, 46));
}

TEST_F(AngleScanTest, ThePressesStateOutlivesIt) {
    std::string text;
    AngleScan("20", "30", "5", text);
    EXPECT_EQ(V0, 20);
    EXPECT_EQ(S, 30);
    EXPECT_EQ(H, 5);
    EXPECT_EQ(A, 91); // the loop ran out after 90
    const double lastL = L;
    EXPECT_LT(lastL, 0);

    // A field that fails stops the press: the fields before it are assigned, the rest keep
    // what the last press left, and the scan does not start.
    EXPECT_THROW(AngleScan("7", "x", "9", text), EConvertError);
    EXPECT_EQ(V0, 7);
    EXPECT_EQ(S, 30);
    EXPECT_EQ(H, 5);
    EXPECT_EQ(L, lastL);
    EXPECT_EQ(A, 91);

    // A fault in the scan stops it at that angle, L keeping the last stored value.
    EXPECT_THROW(AngleScan("1e155", "1e306", "1e307", text), EOverflow);
    EXPECT_EQ(A, 90);
    const double at89 = L;
    EXPECT_GT(at89, 1e307);

    EXPECT_THROW(AngleScan("0", "30", "5", text), EDivByZero);
    EXPECT_EQ(A, 0);
    EXPECT_EQ(L, at89) << "nothing is stored at the angle that faults";
}

// The path of an angle is the scan's own: its height at S, rounded to double, is the L that
// decided the angle, so that a picture drawn from it agrees with the list at every angle.
TEST_F(AngleScanTest, ThePathAtSIsTheScansL) {
    const Press presses[] = {
        {"20", "30", "5", "", nullptr, nullptr},
        {"20", "10", "8", "", nullptr, nullptr},
        {"20", "30", "4.124081263576351", "", nullptr, nullptr},
        {"20", "30", "0.547918814268814", "", nullptr, nullptr},
        {"1", "5e-324", "1e-323", "", nullptr, nullptr},
        {"-20", "-30", "5", "", nullptr, nullptr},
        {"20", "0", "5", "", nullptr, nullptr},
        {"1e155", "1e306", "1e307", "", "Floating point overflow", nullptr},
        {"1e-200", "1", "5", "", "Floating point overflow", nullptr},
        {"0", "30", "5", "", "Division by zero", nullptr},
    };
    for (const auto& press : presses) {
        SCOPED_TRACE(std::string(press.edit1) + " / " + press.edit2 + " / " + press.edit3);
        std::string text;
        TScanRecord record;
        record.Appended.set(); // cleared by the press
        try {
            AngleScan(press.edit1, press.edit2, press.edit3, text, &record);
            EXPECT_EQ(press.error, nullptr);
        } catch (const Exception& e) {
            EXPECT_STREQ(e.Message().c_str(), press.error);
        }
        ASSERT_EQ(record.FieldsRead, 3);
        EXPECT_EQ(record.V0, V0);
        EXPECT_EQ(record.S, S);
        EXPECT_EQ(record.H, H);
        EXPECT_EQ(record.Examined, press.error == nullptr ? 91 : A) << "a fault stops it at A";
        std::string listed;
        for (std::int32_t a = 0; a < record.Examined; ++a) {
            const double height = static_cast<double>(TPath(a, record.V0).HeightAt(record.S));
            const bool passes = height > 0 && height < record.H;
            EXPECT_EQ(passes, record.Appended.test(static_cast<std::size_t>(a))) << a;
            if (passes) {
                listed += " " + std::to_string(a);
            }
            if (a == record.Examined - 1) {
                EXPECT_EQ(height, L) << "the last L stored";
            }
        }
        EXPECT_EQ(listed, text);
        for (std::int32_t a = record.Examined; a <= 90; ++a) {
            EXPECT_FALSE(record.Appended.test(static_cast<std::size_t>(a))) << a;
        }
    }
}

TEST_F(AngleScanTest, ThePathRisesFromTheGroundAndFaultsAsTheScanDoes) {
    EXPECT_EQ(TPath(45, 20).HeightAt(0), 0);
    // The 1e155 throw at 90 degrees: beyond the double range, but still an extended height.
    EXPECT_GT(TPath(90, 1e155).HeightAt(1e306), 1e308L);
    EXPECT_THROW(TPath(30, 0).HeightAt(30), EDivByZero);
    EXPECT_THROW(TPath(30, 0).HeightAt(0), EInvalidOp);

    // A field that fails leaves the record with the fields before it.
    TScanRecord record;
    std::string text;
    EXPECT_THROW(AngleScan("7", "x", "9", text, &record), EConvertError);
    EXPECT_EQ(record.FieldsRead, 1);
    EXPECT_EQ(record.V0, 7);
    EXPECT_EQ(record.Examined, 0);
}

} // namespace
} // namespace trajectory
