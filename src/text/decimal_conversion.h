// Exact conversions between doubles and decimal text for the number rules
// of text_ops.h: the correctly rounded significant digits of a double, and
// the double nearest a decimal number.
//
// Where the standard library has floating-point std::to_chars and
// std::from_chars they do the work; where it lacks them (the libc++ of
// older LLVM releases, as in some WebAssembly tool chains) the C library's
// snprintf and strtod do, which are exact too. Both ways give the same
// result for every input; defining QUILLET_FLOAT_FALLBACK forces the C
// library's way where the other exists, so that it is tested there.
// Neither depends on the C locale's decimal point.

#ifndef QUILLET_TEXT_DECIMAL_CONVERSION_H_
#define QUILLET_TEXT_DECIMAL_CONVERSION_H_

#include <charconv>
#include <string_view>

#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
#define QUILLET_HAVE_FLOAT_CHARCONV 1
#else
#define QUILLET_HAVE_FLOAT_CHARCONV 0
#endif

namespace quillet {

// The first 17 significant digits of a finite x > 0, correctly rounded
// (ties to even), and the decimal exponent of the first digit:
// x is about d.dddddddddddddddd times 10^exponent.
struct SeventeenDigits {
  char digits[17];
  int exponent;
};

SeventeenDigits ToSeventeenDigits(double x);

// Reads text, a decimal number of the form [-]digits[.digits][(e|E)[+-]digits]
// with a digit before or after the point, into the nearest double (ties to
// even). Returns false, leaving *value as it was, when that is out of the
// range of doubles: it would be infinite, or zero though a digit is not
// (subnormal results are in range). Exponents of any length are read.
bool DecimalToDouble(std::string_view text, double* value);

namespace decimal_internal {

// The two ways of doing each; the functions above pick one.
#if QUILLET_HAVE_FLOAT_CHARCONV
SeventeenDigits ToSeventeenDigitsCharconv(double x);
bool DecimalToDoubleCharconv(std::string_view text, double* value);
#endif
SeventeenDigits ToSeventeenDigitsCLibrary(double x);
bool DecimalToDoubleCLibrary(std::string_view text, double* value);

}  // namespace decimal_internal

}  // namespace quillet

#endif  // QUILLET_TEXT_DECIMAL_CONVERSION_H_
