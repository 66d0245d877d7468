#include "text/decimal_conversion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace quillet {
namespace {

using decimal_internal::DecimalToDoubleCLibrary;
using decimal_internal::ToSeventeenDigitsCLibrary;

std::string Text(const SeventeenDigits& d) {
  return std::string(d.digits, 17) + "e" + std::to_string(d.exponent);
}

double FromBits(std::uint64_t bits) {
  double x;
  std::memcpy(&x, &bits, sizeof x);
  return x;
}

// Finite doubles above zero with random bits, every exponent alike.
std::vector<double> RandomDoubles(std::size_t n) {
  std::mt19937_64 rng(20261213);
  std::vector<double> out;
  while (out.size() < n) {
    const double x = FromBits(rng() & 0x7FFF'FFFF'FFFF'FFFFu);
    if (std::isfinite(x) && x > 0) out.push_back(x);
  }
  return out;
}

// Doubles whose exact decimal value has 18 significant digits, the last a 5:
// n / 2^m with n odd and n * 5^m of 18 digits. Their 17 digits are a tie.
std::vector<double> TiesAtSeventeenDigits() {
  std::mt19937_64 rng(7);
  std::vector<double> out;
  std::uint64_t five_to_m = 1;
  for (int m = 1; m <= 4; ++m) {
    five_to_m *= 5;
    const std::uint64_t low = 100'000'000'000'000'000u / five_to_m + 1;
    const std::uint64_t high = std::min<std::uint64_t>(
        999'999'999'999'999'999u / five_to_m, std::uint64_t{1} << 53);
    for (int i = 0; i < 2000; ++i) {
      const std::uint64_t n = (low + rng() % (high - low)) | 1;
      out.push_back(std::ldexp(static_cast<double>(n), -m));
    }
  }
  return out;
}

TEST(DecimalConversionTest, SeventeenDigitsAreCorrectlyRoundedTiesToEven) {
  struct Case {
    double x;
    const char* text;
  };
  const Case cases[] = {
      {1.0, "10000000000000000e0"},
      {0.1, "10000000000000001e-1"},
      {1.0 / 3, "33333333333333331e-1"},
      {123456.789, "12345678900000000e5"},
      {1e23, "99999999999999992e22"},
      {1e15 + 0.25, "10000000000000002e15"},  // a tie, kept even
      {1e15 + 0.75, "10000000000000008e15"},  // a tie, rounded up to even
      {std::numeric_limits<double>::max(), "17976931348623157e308"},
      {std::numeric_limits<double>::min(), "22250738585072014e-308"},
      {std::numeric_limits<double>::denorm_min(), "49406564584124654e-324"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Text(ToSeventeenDigitsCLibrary(c.x)), c.text);
    EXPECT_EQ(Text(ToSeventeenDigits(c.x)), c.text);
  }
}

TEST(DecimalConversionTest, ReadsNearestDoubleAndRefusesOutOfRange) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    std::string text;
    double value;  // inf: out of range
  };
  const std::vector<Case> cases = {
      {"0.1", 0.1},
      {".5", 0.5},
      {"5.", 5.0},
      {"1e23", 1e23},
      {"1E+3", 1000.0},
      {"-2.5e-3", -0.0025},
      {"2.2250738585072011e-308", 2.2250738585072011e-308},
      {"9007199254740993", 9007199254740992.0},  // a tie: to even
      {"9007199254740993.0000000000000000000001", 9007199254740994.0},
      {"1.7976931348623158e308", std::numeric_limits<double>::max()},
      {"1.7976931348623159e308", inf},
      {"2.4703282292062328e-324", std::numeric_limits<double>::denorm_min()},
      {"2.4703282292062327e-324", inf},
      {"1e-320", 1e-320},
      {"1e-400", inf},
      {"-1e400", inf},
      {"0e99999999999999999999999", 0.0},
      {"123456789e-99999999999999999999", inf},
      {"0.000001e99999999999999999999", inf},
      {"0." + std::string(400, '0') + "1e400", 0.1},
      {std::string(400, '9'), inf},
      {"0." + std::string(309, '1'), 1.0 / 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 60));
    double value = 42.0;
    const bool in_range = DecimalToDoubleCLibrary(c.text, &value);
    if (c.value == inf) {
      EXPECT_FALSE(in_range);
      EXPECT_EQ(value, 42.0);  // left as it was
    } else {
      EXPECT_TRUE(in_range);
      EXPECT_EQ(value, c.value);
    }
    double public_value = 42.0;
    EXPECT_EQ(DecimalToDouble(c.text, &public_value), in_range);
    EXPECT_EQ(public_value, value);
  }
  double zero = 1.0;
  ASSERT_TRUE(DecimalToDoubleCLibrary("-0", &zero));
  EXPECT_TRUE(zero == 0.0 && std::signbit(zero));
}

// The decimal value halfway between two neighbouring doubles reads as the
// one with the even last bit, and the least bit more or less decides it.
TEST(DecimalConversionTest, HalfwayValuesRoundToEven) {
  for (double x : RandomDoubles(3000)) {
    const double next = std::nextafter(x, std::numeric_limits<double>::infinity());
    if (!std::isfinite(next)) continue;
    // A long double holds the halfway value exactly on the targets with
    // 64 bits or more of mantissa; printf writes it out in full.
    const long double half = (static_cast<long double>(x) + next) / 2;
    if (half == x || half == next) continue;
    char buf[1024];
    std::snprintf(buf, sizeof buf, "%.800Le", half);
    const std::string text(buf);
    std::uint64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    const double even = (bits & 1) == 0 ? x : next;
    SCOPED_TRACE(text.substr(0, 30));
    double value = 0;
    ASSERT_TRUE(DecimalToDoubleCLibrary(text, &value));
    EXPECT_EQ(value, even);
    const std::size_t e = text.find('e');
    ASSERT_TRUE(DecimalToDoubleCLibrary(text.substr(0, e) + "1" + text.substr(e), &value));
    EXPECT_EQ(value, next);
  }
}

#if QUILLET_HAVE_FLOAT_CHARCONV
// Where the standard library converts too, both ways agree everywhere.

TEST(DecimalConversionTest, DigitsAgreeWithCharconv) {
  std::vector<double> xs = RandomDoubles(100000);
  const std::vector<double> ties = TiesAtSeventeenDigits();
  xs.insert(xs.end(), ties.begin(), ties.end());
  for (int i = 0; i < 4000; ++i) xs.push_back(i / 1000.0);
  for (double x : xs) {
    ASSERT_EQ(Text(ToSeventeenDigitsCLibrary(x)),
              Text(decimal_internal::ToSeventeenDigitsCharconv(x)))
        << x;
  }
}

TEST(DecimalConversionTest, ReadingAgreesWithCharconv) {
  std::mt19937_64 rng(11);
  std::vector<std::string> texts;
  for (double x : RandomDoubles(20000)) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.17g", x);
    texts.emplace_back(buf);
    std::snprintf(buf, sizeof buf, "%.15g", x);
    texts.emplace_back(buf);
  }
  // Digit strings with a point anywhere and exponents about the edges of
  // the range.
  for (int i = 0; i < 40000; ++i) {
    std::string t = rng() % 4 == 0 ? "-" : "";
    const int digits = 1 + static_cast<int>(rng() % 40);
    const int point = static_cast<int>(rng() % (digits + 2)) - 1;
    for (int d = 0; d < digits; ++d) {
      if (d == point) t += '.';
      t += static_cast<char>('0' + rng() % 10);
    }
    if (rng() % 4 != 0) {
      t += rng() % 2 == 0 ? "e" : "E";
      const int sign = rng() % 3;
      const int exponent = static_cast<int>(rng() % 700);
      t += sign == 0 ? "-" : sign == 1 ? "+" : "";
      t += std::to_string(exponent);
    }
    texts.push_back(t);
  }
  for (const std::string& t : texts) {
    double ours = 42.0;
    double theirs = 42.0;
    const bool ours_in = DecimalToDoubleCLibrary(t, &ours);
    ASSERT_EQ(ours_in, decimal_internal::DecimalToDoubleCharconv(t, &theirs)) << t;
    ASSERT_EQ(std::signbit(ours), std::signbit(theirs)) << t;
    ASSERT_EQ(ours, theirs) << t;
  }
}
#endif

}  // namespace
}  // namespace quillet
