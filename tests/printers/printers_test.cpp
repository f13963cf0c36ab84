/*
 * Pins the exact console text of the value and container printers, byte for byte. Captions written
 * by the printers come out as GBK while the caller's label passes through unconverted, so expected
 * text is kept as UTF-8 and run through gbk() wherever the label is ASCII. A parameterised suite
 * holds one case for each value format; the plain tests after it spell out bytes, encodings, null
 * arguments and the container layouts.
 */
#include "printers/printers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "frame/console.h"
#include "support/console_bytes.h"

namespace {

using clib::test::gbk;

struct PrinterCase {
  const char* name;
  std::function<void()> call;
  std::string expected_utf8;
};

// Google Test finds this by argument-dependent lookup and uses it to name the case in messages;
// without it the struct would be shown as raw bytes.
void PrintTo(const PrinterCase& c, std::ostream* os) {
  *os << c.name;
}

const float kF33[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
// Stored row by row, with the translation in the last four, so 4, 5, 6 has to appear on the last
// printed line.
const float kF44[16] = {1, 0, 0, 0, 0, 2, 0, 0, 0, 0, 3, 0, 4, 5, 6, 1};

// Element i goes to row i / 3 and column i % 3, so i = 5 puts 6 at [1][2]. No two elements are
// equal, which makes a transposed or repeated one visible.
m3 counting_m3() {
  m3 r;
  for (int i = 0; i < 9; ++i) r.v[i / 3][i % 3] = static_cast<float>(i + 1);
  return r;
}

// Only the first three elements of row 3 are assigned; the ones on the diagonal in the expected
// text come from the default construction.
m translated_m() {
  m r;
  r.v[3][0] = 7, r.v[3][1] = -8, r.v[3][2] = 9.5f;
  return r;
}

class ValuePrinter : public testing::TestWithParam<PrinterCase> {};

// The whole expected text is converted to GBK, label included. Labels in the table must therefore
// be ASCII, because a printer does not convert them.
TEST_P(ValuePrinter, PrintsTheFormatByteForByte) {
  clib::console::Capture capture;
  GetParam().call();
  EXPECT_EQ(capture.out(), gbk(GetParam().expected_utf8));
  EXPECT_EQ(capture.err(), "");
}

const float kF3[3] = {1.5f, -2, 0.25f};
const double kD3[3] = {0.1, 1e6, -3};

// The spacing differs from format to format and is part of what is checked; in m3, for instance,
// only the first row has a leading space. The last argument turns the case name into the test's
// suffix, so names have to be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Formats, ValuePrinter,
    testing::Values(
        PrinterCase{"f3", [] { ΔΔ打印f3LIB("p", kF3); },
                    "----f3--p＝----------------------\n1.500000  -2.000000  0.250000  \n"},
        PrinterCase{"d3", [] { ΔΔ打印d3LIB("d", kD3); },
                    "----d3--d＝----------------------\n0.100000  1000000.000000  -3.000000  \n"},
        PrinterCase{"v", [] { ΔΔ打印vLIB("a", 卍Vector(1, 2, 3)); },
                    "----V a＝ ------------------------\n  1.000000  2.000000   3.000000 \n"},
        PrinterCase{
            "q", [] { ΔΔ打印qLIB("r", q(1, 0.5f, -0.5f, 0)); },
            "----Qr＝ ------------------------\n1.000000  0.500000   -0.500000  0.000000 \n"},
        PrinterCase{"f33", [] { ΔΔ打印f33LIB("m", kF33); },
                    "----f33--m＝----------------------\n"
                    " 1.000000  , 2.000000  , 3.000000  ,\n"
                    " 4.000000  , 5.000000  , 6.000000  ,\n"
                    " 7.000000  , 8.000000  , 9.000000  ,\n"},
        PrinterCase{"f44", [] { ΔΔ打印f44LIB("obmat", kF44); },
                    "----f44 obmat＝------------------------\n"
                    " 1.000000  , 0.000000  , 0.000000  , 0.000000  ,\n"
                    " 0.000000  , 2.000000  , 0.000000  , 0.000000  ,\n"
                    " 0.000000  , 0.000000  , 3.000000  , 0.000000  ,\n"
                    " 4.000000  , 5.000000  , 6.000000  , 1.000000  ,\n"},
        PrinterCase{"Matrix3X3", [] { ΔΔ打印Matrix3X3LIB("k", kF33); },
                    "----Matrix3X3 k＝------------------------\n"
                    "1.000000   2.000000   3.000000  \n"
                    "4.000000   5.000000   6.000000  \n"
                    "7.000000   8.000000   9.000000  \n"},
        PrinterCase{"m3", [] { ΔΔ打印m3LIB("n", counting_m3()); },
                    "----m3 n= ------------------------\n"
                    " 1.000000  2.000000   3.000000 \n"
                    "4.000000  5.000000   6.000000 \n"
                    "7.000000  8.000000   9.000000 \n"},
        PrinterCase{"m", [] { ΔΔ打印mLIB("w", translated_m()); },
                    "----w＝------------------------\n"
                    "1.000000   0.000000   0.000000    0.000000 \n"
                    "0.000000   1.000000   0.000000    0.000000 \n"
                    "0.000000   0.000000   1.000000    0.000000 \n"
                    "7.000000   -8.000000   9.500000    1.000000 \n"}),
    [](const testing::TestParamInfo<PrinterCase>& info) { return std::string(info.param.name); });

// The parameterised cases are registered as Formats/ValuePrinter, so plain tests can use the suite
// name ValuePrinter beside them.
TEST(ValuePrinter, VectorHeaderIsFourHyphensLabelFullWidthEqualsAnd24Hyphens) {
  clib::console::Capture capture;
  ΔΔ打印vLIB("a", 卍Vector(1, 2, 3));
  // ＝ is A3 BD in GBK.
  std::string header = "----V a\xA3\xBD " + std::string(24, '-') + "\n";
  EXPECT_EQ(capture.out(), header + "  1.000000  2.000000   3.000000 \n");
}

// The output mixes two encodings here: the label in UTF-8 and the full-width sign after it in GBK.
// Passing the whole line through gbk() would convert the label too, so the two bytes are written
// out.
TEST(ValuePrinter, ChineseLabelStaysUtf8BetweenGbkText) {
  clib::console::Capture capture;
  ΔΔ打印f3LIB("位置", kF3);
  EXPECT_TRUE(capture.out().starts_with("----f3--位置\xA3\xBD---")) << capture.out();
}

TEST(ValuePrinter, F44PrintsFiveLines) {
  clib::console::Capture capture;
  ΔΔ打印f44LIB("x", kF44);
  // One caption and four rows. The iterators come from two calls of out(), so both calls have to
  // refer to the same buffer.
  EXPECT_EQ(std::count(capture.out().begin(), capture.out().end(), '\n'), 5);
}

// A null array still gets its caption on the output, and the note goes to the error stream. A null
// label is printed as (null) instead of stopping the call.
TEST(ValuePrinter, MissingArrayPrintsTheCaptionAndANote) {
  clib::console::Capture capture;
  ΔΔ打印f44LIB("gone", nullptr);
  ΔΔ打印d3LIB(nullptr, nullptr);
  EXPECT_EQ(capture.out(), gbk("----f44 gone＝------------------------\n"
                               "----d3--(null)＝----------------------\n"));
  EXPECT_EQ(capture.err(), gbk("ΔΔ打印f44LIB: f44 is null\nΔΔ打印d3LIB: d3 is null\n"));
}

// The caller owns the result; the order test below releases its container once the output has been
// checked.
Vi ints(std::initializer_list<int> values) {
  Vi v{};
  for (int i : values) v.push_back(i);
  return v;
}

// The space after the header is printed even without elements, so it belongs to the header and not
// to the first element.
TEST(ContainerPrinter, EmptyViPrintsHeaderSpaceAndTrailer) {
  clib::console::Capture capture;
  Vi empty{};
  ΔΔ打印ViLIB("e", &empty);
  EXPECT_EQ(capture.out(), gbk("----vector e＝ ------------------------\n --------------------\n"));
}

TEST(ContainerPrinter, ElementsFollowTheHeaderInOrder) {
  Vi i = ints({3, -1});
  Vf f{};
  f.push_back(0.5f);
  f.push_back(2);
  Vv v{};
  v.push_back(卍Vector(1, 2, 3));
  v.push_back(卍Vector(-1, 0, 0.125f));
  clib::console::Capture capture;
  ΔΔ打印ViLIB("i", &i);
  ΔΔ打印VfLIB("f", &f);
  ΔΔ打印VvLIB("v", &v);
  // Floats carry the same Vi= tag as integers. The Vv format puts each element on a line of its
  // own and, unlike the other two, ends without a row of hyphens.
  EXPECT_EQ(capture.out(), gbk("----vector i＝ ------------------------\n Vi=   3  Vi=   -1  "
                               "--------------------\n"
                               "----vector f＝ ------------------------\n Vi=   0.500000   "
                               "Vi=   2.000000   --------------------\n"
                               "----Vv v＝ ------------------------\n "
                               " Vv =  1.000000   2.000000   3.000000   \n"
                               " Vv =  -1.000000   0.000000   0.125000   \n"));
  i.release();
  f.release();
  v.release();
}

// The text on the output matches that of an empty container, so only the error stream tells a null
// pointer from an empty list.
TEST(ContainerPrinter, MissingContainerPrintsLikeAnEmptyOneAndANote) {
  clib::console::Capture capture;
  ΔΔ打印VfLIB("n", nullptr);
  ΔΔ打印VvLIB("n", nullptr);
  EXPECT_EQ(capture.out(), gbk("----vector n＝ ------------------------\n --------------------\n"
                               "----Vv n＝ ------------------------\n "));
  EXPECT_EQ(capture.err(), gbk("ΔΔ打印VfLIB: container is null\nΔΔ打印VvLIB: container is null\n"));
}

}  // namespace
