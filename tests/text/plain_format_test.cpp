// The quick printf of %s, %d and %f against the C runtime's own, value for value.
#include "text/plain_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "frame/printf_format.h"

namespace clib::text {
namespace {

// The C runtime's "%f", with the sign of a NaN written as on every platform.
std::string printf_f(double v) {
  return printf_format::print("%f", v);
}

std::string quick_f(double v) {
  std::string out;
  // The function appends, so it starts from an empty string here to leave just the number's text.
  append_fixed6(out, v);
  return out;
}

TEST(PlainFormat, FixedSixDecimalsAsPrintfOnChosenValues) {
  const double inf = std::numeric_limits<double>::infinity();
  // The values sit at the edges of the conversion: both zeros, numbers just below and at half of
  // the last decimal (4.9999995e-7 and 5e-7), a possible carry through all the nines into the
  // integer part, magnitudes around 2^63 and 2^64, and the non-finite ones.
  std::vector<double> values = {0.0,
                                -0.0,
                                1.0,
                                -1.0,
                                0.5,
                                1e-7,
                                -1e-7,
                                4.9999995e-7,
                                5e-7,
                                1.5e-6,
                                2.5e-6,
                                0.0000125,
                                999999.9999995,
                                1e15,
                                -1e15,
                                9.2233720368547e18,
                                1.8446744073709552e19,
                                1e30,
                                -3.4e38,
                                std::numeric_limits<double>::denorm_min(),
                                std::numeric_limits<double>::max(),
                                inf,
                                -inf,
                                std::numeric_limits<double>::quiet_NaN()};
  // Exact ties at the sixth decimal: odd multiples of 2^-7 (= 0.0078125) and of 2^-20.
  for (int n = -41; n <= 41; n += 2) {
    // With n = 1 this is 0.0078125, halfway between 0.007812 and 0.007813; n = 3 gives 0.0234375.
    // Rounding half to even takes the first down to 0.007812 and the second up to 0.023438, so
    // both directions occur.
    values.push_back(std::ldexp(n, -7));
    values.push_back(std::ldexp(n, -20));
    // The sum is still exact in a double, so the tie survives beside a larger integer part.
    values.push_back(1000.0 + std::ldexp(n, -7));
  }
  // Comparing text rather than numbers makes the sign of -0.0 count and lets NaN be compared at
  // all.
  for (double v : values) EXPECT_EQ(quick_f(v), printf_f(v)) << v;
}

TEST(PlainFormat, FixedSixDecimalsAsPrintfOnRandomValues) {
  // A fixed seed repeats the same sequence on each run of a build, so a failure can be reproduced.
  std::mt19937_64 rng(17);
  std::uniform_int_distribution<int> exponent(-40, 70);
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  for (int i = 0; i < 200000; ++i) {
    // Magnitudes run from below 2^-40, which print as zero, up to 2^70, beyond what a 64-bit
    // integer holds.
    const double d = std::ldexp(unit(rng), exponent(rng));
    const auto f = static_cast<float>(d);  // the diagnostics print floats
    // Raw bits reach every kind of float, including denormals, infinities and NaNs, which the
    // scaled values above do not produce on purpose.
    std::uint32_t bits = static_cast<std::uint32_t>(rng());
    float any;
    std::memcpy(&any, &bits, sizeof any);
    for (double v : {d, static_cast<double>(f), static_cast<double>(any)}) {
      // ASSERT stops at the first mismatch instead of reporting up to 600000 of them.
      ASSERT_EQ(quick_f(v), printf_f(v)) << v;
    }
  }
}

TEST(PlainFormat, LinesAsPrintfAndOtherConversionsRefused) {
  const PlainFormat format("x %s = %d%%, %f  %f\n");
  ASSERT_TRUE(format.usable());
  std::string out;
  // The last value rounds to zero but keeps its sign, giving "-0.000000"; "%%" takes no argument.
  format.append(out, {"名前", -42, 0.25, -1e-9});
  char expected[128];
  std::snprintf(expected, sizeof expected, "x %s = %d%%, %f  %f\n", "名前", -42, 0.25, -1e-9);
  EXPECT_EQ(out, expected);
  // Width, precision, another type, a length modifier, a flag and a lone percent sign must each
  // make the format unusable.
  for (const char* other : {"%5f", "%.2f", "%x", "%ld", "%-d", "%"}) {
    EXPECT_FALSE(PlainFormat(other).usable()) << other;
  }
}

}  // namespace
}  // namespace clib::text
