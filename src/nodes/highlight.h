// Marking chain nodes in the node editor: the node's custom-colour switch (bNode.flag 0x8000)
// with a fixed yellow, set on frames that fall on a rhythm of the node's length and cleared on
// request, with a redraw of the node editor when cleared.
#pragma once

#include "frame/export.h"
#include "frame/host.h"

namespace clib::nodes {

inline constexpr int kNodeCustomColor = 0x8000;

// The frames between two highlights of a node `length` frames long: trunc(length / step) with
// step from the length (below 10: half of it, below 50: a third, exactly 50: 5, up to 100: 10,
// up to 300: 20, above: 40; at least 1). 0 when the length is below 1 or not a number.
int highlight_period(float length);

// Asks the node editor of the screen to redraw: the first main region (type 0) of the first
// node-editor area (space type 16) that has one is tagged for redraw; each node-editor area
// met before it without such a region is tagged for refresh.
void tag_node_editor_redraw(bScreen& screen);
void region_tag_redraw(ARegion& region);
void area_tag_refresh(ScrArea& area);

}  // namespace clib::nodes

extern "C" {

CLIB_EXPORT void ΔΔ节点渐变色(bScreen* screen, bNode* node, float frame, float length, bool off,
                              char* once);

}  // extern "C"
