// SPDX-License-Identifier: MIT
// Numbers as the explanations write them, with the reader's decimal separator: fixed decimals
// where they are read easily, and otherwise a mantissa times a power of ten ("1.716×10¹⁵⁰"),
// with the minus sign U+2212. Every value that the explanations write lies within the double
// range (an angle, a field, a speed: the least speed at which a whole degree passes is at most
// about 4e154 m/s, the most about 1e165 m/s), so they are written from doubles.
#pragma once

#include <string>

namespace trajectory::explain {

// Which way a value is rounded to the digits written: a bound written down or up stays on the
// side of the true value that the sentence claims.
enum class TRounding { Nearest, Down, Up };

// An angle in degrees, to 0.01.
std::string DegreesText(double value, TRounding rounding, char decimal);

// A speed or a length: to 0.01 from 0.01 to 100000, otherwise to four significant digits.
std::string MeasureText(double value, TRounding rounding, char decimal);

// The value that MeasureText writes, as a number: to compare a bound written with the one it
// stands for.
double MeasureValue(double value, TRounding rounding) noexcept;

// A power of ten's exponent in superscript digits, a negative one after "⁻": the "¹⁵⁰" of
// "1.716×10¹⁵⁰".
std::string Superscript(int exponent);

// A field's value as the reader typed it, near enough: up to six significant digits, without
// trailing zeros; fixed from 0.001 to 1000000.
std::string FieldText(double value, char decimal);

} // namespace trajectory::explain
