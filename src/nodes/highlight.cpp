/*
 * Switches a node's custom colour on or off for the exported call. Switching on depends on the
 * frame matching a rhythm derived from the node's length, while switching off ignores frame and
 * length and asks the given screen for a redraw. Either way returns early when the flag is already
 * in the wanted state, so repeated calls neither print nor write again.
 */
#include "nodes/highlight.h"

#include <cmath>
#include <cstring>

#include "frame/arguments.h"
#include "frame/console.h"
#include "frame/guard.h"

namespace clib::nodes {

namespace {

constexpr char kSpaceNode = 16;
constexpr short kRegionWindow = 0;
constexpr short kRedraw = 1;
constexpr short kPartialRedraw = 2;
constexpr short kDrawing = 4;
constexpr float kHighlight[3] = {1.0f, 1.0f, 0.0f};
// Frames beyond this are not counted on (their int conversion would overflow).
constexpr float kLargestFrame = 2147483520.0f;

// The divisions are on integers: length 9.9 truncates to 9 and gives step 4. The order of the
// tests matters, as the 300 case must come before the 100 and 50 cases, which would also match.
int step_of(float length) {
  int step;
  if (length < 10.0f) {
    step = static_cast<int>(std::trunc(length)) / 2;
  } else if (length < 50.0f) {
    step = static_cast<int>(std::trunc(length)) / 3;
  } else if (length > 300.0f) {
    step = 40;
  } else if (length > 100.0f) {
    step = 20;
  } else if (length > 50.0f) {
    step = 10;
  } else {
    step = 5;
  }
  // Length 1 gives 1 / 2 = 0, and highlight_period divides by the step, so it is raised to 1.
  return step < 1 ? 1 : step;
}

// The node's label as a terminated text, whatever its 64 bytes hold.
struct Label {
  char text[sizeof(bNode::label) + 1];
  explicit Label(const bNode& node) {
    std::memcpy(text, node.label, sizeof(node.label));
    text[sizeof(node.label)] = '\0';
  }
};

void switch_off(bScreen* screen, bNode& node) {
  if ((node.flag & kNodeCustomColor) == 0) return;
  node.flag &= ~kNodeCustomColor;
  if (screen != nullptr) tag_node_editor_redraw(*screen);
  console::print("无色      %s   %d  %d   %d  \n", Label(node).text, node.flag,
                 node.flag | kNodeCustomColor, node.flag & ~kNodeCustomColor);
}

void switch_on(bNode& node, float frame, float length, char* once) {
  const int period = highlight_period(length);
  if (period == 0) return;
  // Written as a negated comparison so that a frame that is not a number is rejected too, before
  // the conversion to int.
  if (!(std::fabs(frame) < kLargestFrame)) return;
  // Length 30 has step 10 and period 3, so frames 1, 4 and 7 match. Negative frames never do,
  // because their remainder is zero or negative.
  if (static_cast<int>(std::trunc(frame)) % period != 1) return;
  if ((node.flag & kNodeCustomColor) != 0) return;
  console::print(" 未激活节点  %d   %d \n", node.flag, node.flag | kNodeCustomColor);
  node.flag |= kNodeCustomColor;
  if (node.color[0] != kHighlight[0] || node.color[1] != kHighlight[1] ||
      node.color[2] != kHighlight[2]) {
    for (int j = 0; j < 3; ++j) node.color[j] = kHighlight[j];
  }
  // The caller's flag is consumed only when this call really switched the node on; the early
  // returns above leave it at 1.
  if (once != nullptr && *once == 1) *once = 0;
}

}  // namespace

int highlight_period(float length) {
  if (!(length >= 1.0f)) return 0;
  const float period = std::trunc(length / static_cast<float>(step_of(length)));
  // The cap keeps the conversion to int in range for huge or infinite lengths.
  return period < kLargestFrame ? static_cast<int>(period) : static_cast<int>(kLargestFrame);
}

void region_tag_redraw(ARegion& region) {
  // A region that is being drawn keeps its state untouched.
  if ((region.do_draw & kDrawing) != 0) return;
  // The partial flag is dropped and the rectangle emptied, so an earlier partial request cannot
  // narrow this full redraw.
  region.do_draw = static_cast<short>((region.do_draw & ~kPartialRedraw) | kRedraw);
  region.drawrct = rcti{0, 0, 0, 0};
}

void area_tag_refresh(ScrArea& area) {
  area.do_refresh = 1;
}

void tag_node_editor_redraw(bScreen& screen) {
  for (auto* area = static_cast<ScrArea*>(screen.areabase.first); area != nullptr;
       area = area->next) {
    if (area->spacetype != kSpaceNode) continue;
    for (auto* region = static_cast<ARegion*>(area->regionbase.first); region != nullptr;
         region = region->next) {
      if (region->regiontype == kRegionWindow) {
        region_tag_redraw(*region);
        // Leaves both loops, so node editors later in the list are not tagged.
        return;
      }
    }
    area_tag_refresh(*area);
  }
}

}  // namespace clib::nodes

extern "C" {

CLIB_EXPORT void ΔΔ节点渐变色(bScreen* screen, bNode* node, float frame, float length, bool off,
                              char* once) {
  const char* export_name = __func__;
  clib::guarded(export_name, [&] {
    if (!clib::all_present(export_name, {{node, "node"}})) return;
    if (off) {
      clib::nodes::switch_off(screen, *node);
    } else {
      clib::nodes::switch_on(*node, frame, length, once);
    }
  });
}

}  // extern "C"
