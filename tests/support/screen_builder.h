// Screens with areas and regions, as the node editor's redraw requests walk them.
#pragma once

#include <string_view>

#include "frame/host.h"
#include "support/host.h"

namespace clib::test {

inline constexpr char kSpaceView3d = 1;
inline constexpr char kSpaceNode = 16;
inline constexpr short kRegionWindow = 0;
inline constexpr short kRegionHeader = 1;

bScreen* add_screen(Host& host, std::string_view name = "Screen");

// An area of the given space type appended to screen->areabase; winx/winy from totrct.
ScrArea* add_area(Host& host, bScreen* screen, char spacetype, rcti totrct = {0, 99, 0, 99});

// A region appended to area->regionbase; winx/winy from winrct (inclusive bounds).
ARegion* add_region(Host& host, ScrArea* area, short regiontype, rcti winrct = {0, 99, 0, 99});

}  // namespace clib::test
