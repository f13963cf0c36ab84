#include "frame/printf_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "frame/console.h"
#include "text/plain_format.h"

namespace clib::printf_format {
namespace {

// A NaN with its sign bit set, as 0.0 / 0.0 gives on x86-64, and one without.
const double kNegativeNan = -std::numeric_limits<double>::quiet_NaN();
const double kPositiveNan = std::numeric_limits<double>::quiet_NaN();

// Every platform writes the bytes the GNU C library writes, whatever arguments come before the
// NaN (each of its own size), whichever floating conversion takes it.
TEST(PrintfFormat, NaNKeepsItsSignAfterArgumentsOfEveryKind) {
  struct Case {
    std::string text, expected;
  } cases[] = {
      {print("%f", kNegativeNan), "-nan"},
      {print("%f", kPositiveNan), "nan"},
      {print("%e|%E|%g|%G", kNegativeNan, kNegativeNan, kNegativeNan, kNegativeNan),
       "-nan|-NAN|-nan|-NAN"},
      {print("%.8f %f", kNegativeNan, 1.5), "-nan 1.500000"},
      {print("%f %f %f", 1.5, kNegativeNan, kPositiveNan), "1.500000 -nan nan"},
      {print("%s %d %lld %c %.3s %%%f", "ab", -7, -8LL, 'x', "cdefg", kNegativeNan),
       "ab -7 -8 x cde %-nan"},
      {print("%*d|%.*f|%f", 3, 5, 2, 0.125, kNegativeNan), "  5|0.12|-nan"},
      {print("%f", -0.0), "-0.000000"},
      {print("%f %f", -std::numeric_limits<double>::infinity(),
             std::numeric_limits<double>::infinity()),
       "-inf inf"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.text, c.expected);
  // A pointer is written in each platform's own way; what follows it is the same.
  void* none = nullptr;
  EXPECT_EQ(print("%p %f", none, kNegativeNan), print("%p ", none) + "-nan");
}

// The console and the fast line formatter write a NaN as the format does.
TEST(PrintfFormat, ConsoleAndLineFormatterWriteTheSignOfANaN) {
  console::Capture capture;
  console::print("v %f %f\n", kNegativeNan, kPositiveNan);
  console::narrow_line("%f", kNegativeNan);
  EXPECT_EQ(capture.out(), "v -nan nan\n-nan\n");
  std::string line;
  text::append_fixed6(line, kNegativeNan);
  line += ' ';
  text::append_fixed6(line, kPositiveNan);
  EXPECT_EQ(line, "-nan nan");
}

}  // namespace
}  // namespace clib::printf_format
