/*
 * Drives the node highlight through its exported call, which either lights a node on a frame
 * rhythm or puts it out and asks the node editor to redraw. The period comes from the length, and
 * a node is lit only on matching frames and while it is still unlit. The fixture holds one node,
 * one screen and a once flag, and the tests read the effect from the node's flag and colour, the
 * regions' draw state and the console bytes.
 */
#include "nodes/highlight.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/console.h"
#include "support/console_bytes.h"
#include "support/host.h"
#include "support/node_builder.h"
#include "support/screen_builder.h"

namespace clib::test {
namespace {

using nodes::highlight_period;
using nodes::kNodeCustomColor;

class HighlightTest : public ::testing::Test {
 protected:
  console::Capture console;
  Host host;
  bNode* node = add_node(host, add_node_tree(host), "ZOMEK_NodePSR", "PSR", "Walk");
  bScreen* screen = add_screen(host);

  void on(float frame, float length) { ΔΔ节点渐变色(screen, node, frame, length, false, &once); }
  // The frame and length are fixed here, as the tests use this call only to put the node out.
  void off() { ΔΔ节点渐变色(screen, node, 1, 10, true, &once); }
  bool lit() const { return (node->flag & kNodeCustomColor) != 0; }

  // Starts at 1 so that the clearing done by a switch-on can be seen.
  char once = 1;
};

// Neighbouring lengths pin where the step changes: 300 gives 15 but 300.5 gives 7. Lengths below 1
// give period 0, which has no rhythm and must not be used as a divisor.
TEST(HighlightPeriod, FollowsTheStepTableOfTheLength) {
  struct Case {
    float length;
    int period;
  } cases[] = {
      {8, 2},     {9.9f, 2},   {1, 1},     {3, 3},    {10, 3},     {30, 3},
      {49.5f, 3}, {50, 10},    {50.5f, 5}, {100, 10}, {100.5f, 5}, {120, 6},
      {300, 15},  {300.5f, 7}, {400, 10},  {0.5f, 0}, {0, 0},      {-8, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(highlight_period(c.length), c.period) << c.length;
}

TEST_F(HighlightTest, SwitchesOnOncePerPeriodOfTheLength) {
  // Length 120: step 20, period 6; on at frames 1, 7 and 13 after each switch-off.
  std::vector<int> switched_on;
  for (int frame = 1; frame <= 13; ++frame) {
    on(static_cast<float>(frame), 120);
    if (lit()) {
      switched_on.push_back(frame);
      // Without this the node would stay lit after frame 1, and a lit node ignores later calls, so
      // frames 7 and 13 would not show as switches of their own.
      off();
    }
  }
  EXPECT_EQ(switched_on, (std::vector<int>{1, 7, 13}));
}

TEST_F(HighlightTest, SwitchingOnSetsTheBitTheColourAndClearsTheOnceFlag) {
  node->flag = 0x2;
  node->color[0] = 0.2f;
  on(3.7f, 8);  // trunc(3.7) % 2 == 1
  EXPECT_EQ(node->flag, 0x2 | kNodeCustomColor);
  EXPECT_EQ(node->color[0], 1.0f);
  EXPECT_EQ(node->color[1], 1.0f);
  EXPECT_EQ(node->color[2], 0.0f);
  EXPECT_EQ(once, 0);
  // The two numbers are the flag before and after: 2, then 32768 + 2.
  EXPECT_EQ(console.out(), gbk(" 未激活节点  2   32770 \n"));

  console.clear();
  once = 1;
  on(5, 8);  // already lit: nothing changes, nothing is printed
  EXPECT_EQ(once, 1);
  EXPECT_EQ(console.out(), "");
}

TEST_F(HighlightTest, FramesOffTheRhythmAndShortLengthsChangeNothing) {
  // Length 8 has period 2, and a frame matches when its remainder is 1. In C++ -1 % 2 is -1, so
  // frame -1 does not match.
  for (float frame : {2.0f, 4.0f, -1.0f, 0.0f}) on(frame, 8);
  on(1, 0.5f);
  EXPECT_FALSE(lit());
  EXPECT_EQ(once, 1);
  EXPECT_EQ(console.out(), "");
}

TEST_F(HighlightTest, SwitchingOffClearsTheBitAndRedrawsTheNodeEditor) {
  add_area(host, screen, kSpaceView3d);
  ScrArea* nodes = add_area(host, screen, kSpaceNode);
  ARegion* header = add_region(host, nodes, kRegionHeader);
  ARegion* main = add_region(host, nodes, kRegionWindow);
  ScrArea* second = add_area(host, screen, kSpaceNode);
  ARegion* other = add_region(host, second, kRegionWindow);
  // Both the partial-draw state and the rectangle start non-zero, so the test sees the request
  // replace them with a full redraw.
  main->do_draw = 2;
  main->drawrct = {1, 2, 3, 4};
  node->flag = kNodeCustomColor | 0x1;
  node->color[0] = 0.5f;
  off();
  EXPECT_EQ(node->flag, 0x1);
  EXPECT_EQ(node->color[0], 0.5f) << "the colour itself stays";
  EXPECT_EQ(main->do_draw, 1);
  EXPECT_EQ(main->drawrct.xmin, 0);
  EXPECT_EQ(main->drawrct.ymax, 0);
  EXPECT_EQ(header->do_draw, 0);
  EXPECT_EQ(other->do_draw, 0) << "the walk stops at the first main region";
  EXPECT_EQ(console.out(), gbk("无色      Walk   1  32769   1  \n"));
}

TEST_F(HighlightTest, RedrawRequestsOfScreensOfEveryShape) {
  // A node editor without a main region is refreshed and the walk goes on; a region being
  // drawn is left alone; a screen without a node editor is not touched.
  ScrArea* bare = add_area(host, screen, kSpaceNode);
  add_region(host, bare, kRegionHeader);
  ScrArea* busy = add_area(host, screen, kSpaceNode);
  ARegion* drawing = add_region(host, busy, kRegionWindow);
  // The 4 makes the difference here: a region holding only 2 is turned into a full redraw in the
  // test above, while this one must keep both its flag and its rectangle.
  drawing->do_draw = 4 | 2;
  drawing->drawrct = {1, 2, 3, 4};
  node->flag = kNodeCustomColor;
  off();
  EXPECT_EQ(bare->do_refresh, 1);
  EXPECT_EQ(busy->do_refresh, 0);
  EXPECT_EQ(drawing->do_draw, 4 | 2);
  EXPECT_EQ(drawing->drawrct.xmax, 2);

  bScreen* plain = add_screen(host, "Plain");
  ScrArea* view = add_area(host, plain, kSpaceView3d);
  ARegion* window = add_region(host, view, kRegionWindow);
  node->flag = kNodeCustomColor;
  ΔΔ节点渐变色(plain, node, 1, 10, true, &once);
  EXPECT_FALSE(lit());
  EXPECT_EQ(window->do_draw, 0);
  EXPECT_EQ(view->do_refresh, 0);
}

TEST_F(HighlightTest, SwitchingOffAnUnlitNodeDoesNothing) {
  ScrArea* nodes = add_area(host, screen, kSpaceNode);
  ARegion* main = add_region(host, nodes, kRegionWindow);
  // The node was never lit, so the call must leave before it reaches the screen's areas.
  off();
  EXPECT_EQ(main->do_draw, 0);
  EXPECT_EQ(console.out(), "");
}

}  // namespace
}  // namespace clib::test
