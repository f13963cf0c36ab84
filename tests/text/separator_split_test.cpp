/*
 * Runs the separator split over a table of texts, separators and sides, then over multibyte and
 * null input, checking both the returned text and the console output. The expected trace has one
 * line per byte examined, the matching byte included, and ends with the index where the scan
 * stopped. Each Capture is created before the calls it has to record. Expected traces are written
 * in UTF-8 and pass through gbk before being compared with the captured bytes.
 */
#include <gtest/gtest.h>

#include <string>

#include "frame/console.h"
#include "support/console_bytes.h"
#include "text/conversions.h"

namespace {

using clib::test::gbk;

struct SplitCase {
  const char* text;
  const char* separator;
  // Nonzero asks for the text before the separator, zero for the text after it.
  unsigned char left;
  std::string result;
  std::string trace_utf8;
};

void PrintTo(const SplitCase& c, std::ostream* os) {
  *os << '"' << c.text << "\" on \"" << c.separator << (c.left != 0 ? "\" left" : "\" right");
}

class SeparatorSplit : public testing::TestWithParam<SplitCase> {};

TEST_P(SeparatorSplit, TracesTheScanAndReturnsOneSide) {
  const SplitCase& c = GetParam();
  // A local copy supplies the writable buffer that data() hands over; the last comparison proves
  // the call left it unchanged.
  std::string text = c.text;
  clib::console::Capture capture;
  clib::NarrowString result = sΔ找分隔左右LIB(text.data(), c.separator, c.left);
  EXPECT_EQ(std::string(result.view()), c.result);
  EXPECT_EQ(capture.out(), gbk(c.trace_utf8));
  EXPECT_EQ(text, c.text);
  result.release();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SeparatorSplit,
    testing::Values(SplitCase{"ab_cd", "_", 1, "ab", "c找  a\nc找  b\nc找  _\ni位置  2 \n"},
                    SplitCase{"ab_cd", "_", 0, "cd", "c找  a\nc找  b\nc找  _\ni位置  2 \n"},
                    SplitCase{"abc", "_", 1, "abc", "c找  a\nc找  b\nc找  c\ni位置  3 \n"},
                    SplitCase{"abc", "_", 0, "", "c找  a\nc找  b\nc找  c\ni位置  3 \n"},
                    SplitCase{"_x", "_", 1, "", "c找  _\ni位置  0 \n"},
                    SplitCase{"x_", "_", 0, "", "c找  x\nc找  _\ni位置  1 \n"},
                    SplitCase{"", "_", 1, "", "i位置  0 \n"},
                    // Only the separator's first byte counts.
                    SplitCase{"a.b_c", "_.", 1, "a.b",
                              "c找  a\nc找  .\nc找  b\nc找  _\ni位置  3 \n"},
                    SplitCase{"ab", "", 1, "ab", "c找  a\nc找  b\ni位置  2 \n"},
                    // Any nonzero low byte means left.
                    SplitCase{"ab_cd", "_", 2, "ab", "c找  a\nc找  b\nc找  _\ni位置  2 \n"},
                    SplitCase{"node_start_frame_of_chain", "_", 0, "start_frame_of_chain",
                              "c找  n\nc找  o\nc找  d\nc找  e\nc找  _\ni位置  4 \n"}));

// The separator's lead byte E4 matches at index 1, so the right side starts at index 2 and keeps
// B8 AD 62.
TEST(SeparatorSplitBytes, MultibyteSeparatorMatchesItsLeadByte) {
  std::string text = "a中b";  // 61 E4 B8 AD 62
  clib::console::Capture capture;
  clib::NarrowString right = sΔ找分隔左右LIB(text.data(), "中", 0);
  // The literal is in two pieces because b is a hex digit and would otherwise be read as part of
  // the \xAD escape.
  EXPECT_EQ(std::string(right.view()),
            "\xB8\xAD"
            "b");
  // E4 is added outside gbk because a lone lead byte is not a complete UTF-8 character.
  EXPECT_EQ(capture.out(), gbk("c找  a\nc找  ") + "\xE4" + gbk("\ni位置  1 \n"));
}

TEST(SeparatorSplitBytes, NullTextOrSeparatorIsReported) {
  std::string text = "ab";
  clib::console::Capture capture;
  EXPECT_EQ(sΔ找分隔左右LIB(nullptr, "_", 1).size(), 0u);
  // A null separator matches nothing, so the scan runs to index 2 and the left side is the whole
  // text.
  clib::NarrowString whole = sΔ找分隔左右LIB(text.data(), nullptr, 1);
  EXPECT_EQ(std::string(whole.view()), "ab");
  EXPECT_EQ(capture.out(), gbk("i位置  0 \nc找  a\nc找  b\ni位置  2 \n"));
  EXPECT_EQ(capture.err(),
            gbk("sΔ找分隔左右LIB: text is null\nsΔ找分隔左右LIB: separator is null\n"));
}

}  // namespace
