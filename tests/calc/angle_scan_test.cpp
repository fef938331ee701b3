// SPDX-License-Identifier: MIT
#include "angle_scan.h"
#include "errors.h"
#include "number_entry.h"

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

} // namespace
} // namespace trajectory
