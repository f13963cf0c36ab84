// Point in polygon: any corner count (none, one, repeated corners, flat and vertical
// polygons), any tolerance, the box test and the exact crossing test.
#include "fuzz_input.h"
#include "mesh/point_in_polygon.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  clib::fuzz::Input in(data, size);
  clib::fuzz::QuietConsole quiet;
  Vv polygon = in.vectors(24);
  if (!polygon.empty() && in.ConsumeBool()) polygon.push_back(polygon[0]);  // closed ring
  卍Vector point = polygon.empty() || in.ConsumeBool()
                       ? in.vector()
                       : polygon[in.ConsumeIntegralInRange<std::size_t>(0, polygon.size() - 1)];
  float tolerance = in.number();
  bool exact = in.ConsumeBool();
  (void)bΔΔ是在多边形内LIB(&point, &polygon, tolerance, exact);
  polygon.release();
  return 0;
}
