#include "text/decimal_conversion.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>

namespace quillet {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The digits and exponent of "d.dddddddddddddddde[+-]XX", whatever the
// decimal point between the first two digits is (snprintf writes the C
// locale's, which need not be "." nor one byte).
SeventeenDigits ReadScientific(std::string_view text) {
  SeventeenDigits r{};
  std::size_t i = 0;
  for (int n = 0; n < 17; ++i) {
    if (IsDigit(text[i])) r.digits[n++] = text[i];
  }
  while (text[i] != 'e') ++i;
  ++i;
  const bool negative = text[i] == '-';
  if (text[i] == '+' || negative) ++i;
  int exponent = 0;
  for (; i < text.size() && IsDigit(text[i]); ++i) exponent = exponent * 10 + (text[i] - '0');
  r.exponent = negative ? -exponent : exponent;
  return r;
}

}  // namespace

namespace decimal_internal {

#if QUILLET_HAVE_FLOAT_CHARCONV
SeventeenDigits ToSeventeenDigitsCharconv(double x) {
  char buf[64];
  const auto result =
      std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific, 16);
  return ReadScientific(std::string_view(buf, result.ptr - buf));
}

bool DecimalToDoubleCharconv(std::string_view text, double* value) {
  return std::from_chars(text.data(), text.data() + text.size(), *value,
                         std::chars_format::general)
             .ec != std::errc::result_out_of_range;
}
#endif

SeventeenDigits ToSeventeenDigitsCLibrary(double x) {
  char buf[64];
  const int n = std::snprintf(buf, sizeof buf, "%.16e", x);
  return ReadScientific(std::string_view(buf, static_cast<std::size_t>(n)));
}

// strtod reads the C locale's decimal point, so the number is handed to it
// without one: its digits as a whole number, the exponent lowered by the
// count of digits after the point. An exponent of more than 17 digits
// decides the result alone, so it is read saturated there.
bool DecimalToDoubleCLibrary(std::string_view text, double* value) {
  std::string number;
  number.reserve(text.size() + 24);
  std::size_t i = 0;
  if (i < text.size() && text[i] == '-') number += text[i++];
  bool nonzero = false;
  long long fraction_digits = 0;
  bool in_fraction = false;
  for (; i < text.size() && text[i] != 'e' && text[i] != 'E'; ++i) {
    if (text[i] == '.') {
      in_fraction = true;
      continue;
    }
    number += text[i];
    nonzero = nonzero || text[i] != '0';
    if (in_fraction) ++fraction_digits;
  }
  long long exponent = 0;
  if (i < text.size()) {
    ++i;
    const bool negative = text[i] == '-';
    if (text[i] == '+' || negative) ++i;
    constexpr long long kCap = 100'000'000'000'000'000;
    for (; i < text.size(); ++i) {
      exponent = std::min(exponent * 10 + (text[i] - '0'), kCap);
    }
    if (negative) exponent = -exponent;
  }
  number += 'e';
  number += std::to_string(exponent - fraction_digits);
  const double result = std::strtod(number.c_str(), nullptr);
  if (std::isinf(result) || (result == 0.0 && nonzero)) return false;
  *value = result;
  return true;
}

}  // namespace decimal_internal

#if QUILLET_HAVE_FLOAT_CHARCONV && !defined(QUILLET_FLOAT_FALLBACK)

SeventeenDigits ToSeventeenDigits(double x) {
  return decimal_internal::ToSeventeenDigitsCharconv(x);
}

bool DecimalToDouble(std::string_view text, double* value) {
  return decimal_internal::DecimalToDoubleCharconv(text, value);
}

#else

SeventeenDigits ToSeventeenDigits(double x) {
  return decimal_internal::ToSeventeenDigitsCLibrary(x);
}

bool DecimalToDouble(std::string_view text, double* value) {
  return decimal_internal::DecimalToDoubleCLibrary(text, value);
}

#endif

}  // namespace quillet
