/*
 * An index past the end of a Vi is reported, reads as zero and leaves size unchanged.
 */
#include <gtest/gtest.h>

#include "frame/console.h"
#include "math/container.h"

TEST(Container, OutOfRangeReportsAndYieldsScratch) {
  clib::console::Capture capture;
  Vi v{};
  v.push_back(7);
  EXPECT_EQ(v[0], 7);
  v[5] = 3;
  EXPECT_EQ(v[5], 0);
  EXPECT_EQ(v.size(), 1u);
  EXPECT_NE(capture.out().find("size()= 1"), std::string::npos);
  v.release();
}
