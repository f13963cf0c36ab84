/*
 * Builds screens, areas and regions through the Host and links each to its parent's list. Build
 * from the top down, since each step needs the parent made before it; list order is the order of
 * the calls.
 */
#include "support/screen_builder.h"

#include "frame/listbase.h"

namespace clib::test {
namespace {

// Both bounds belong to the rectangle, hence the added 1: 0 to 99 is 100 wide.
short extent(int min, int max) {
  return static_cast<short>(max - min + 1);
}

}  // namespace

bScreen* add_screen(Host& host, std::string_view name) {
  bScreen* screen = host.make<bScreen>();
  set_id_name(screen->id, "SR", name);
  host.watch_properties(&screen->id.properties);
  return screen;
}

ScrArea* add_area(Host& host, bScreen* screen, char spacetype, rcti totrct) {
  ScrArea* area = host.make<ScrArea>();
  area->spacetype = spacetype;
  area->totrct = totrct;
  area->winx = extent(totrct.xmin, totrct.xmax);
  area->winy = extent(totrct.ymin, totrct.ymax);
  listbase_add_tail(&screen->areabase, area);
  return area;
}

ARegion* add_region(Host& host, ScrArea* area, short regiontype, rcti winrct) {
  ARegion* region = host.make<ARegion>();
  region->regiontype = regiontype;
  region->winrct = winrct;
  region->winx = extent(winrct.xmin, winrct.xmax);
  region->winy = extent(winrct.ymin, winrct.ymax);
  listbase_add_tail(&area->regionbase, region);
  return region;
}

}  // namespace clib::test
