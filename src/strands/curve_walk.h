// The points of a curve's splines, walked in their stored order, and the console listing of
// them. A spline's points are Nurb.bp[0 .. pntsu - 1]; a Bezier spline keeps none (bp null).
#pragma once

#include "frame/export.h"
#include "frame/host.h"
#include "math/container.h"

namespace clib::strands {

inline constexpr short kCyclicSpline = 1;  // Nurb.flagu

// The point after `point` in the spline: the next one in the array, after the last one the
// first when flagu is cyclic, otherwise null.
const BPoint* BKE_nurb_bpoint_get_next(const Nurb* spline, const BPoint* point);

// visit(point) for each point of the spline once, from Nurb.bp, in array order; a cyclic
// spline ends where the walk would come back to its first point.
template <class Visit>
void for_each_spline_point(const Nurb* spline, Visit visit) {
  if (spline->bp == nullptr || spline->pntsu <= 0) return;
  const BPoint* point = spline->bp;
  for (int visited = 0; point != nullptr && visited < spline->pntsu; ++visited) {
    visit(*point);
    point = BKE_nurb_bpoint_get_next(spline, point);
    if (point == spline->bp) break;
  }
}

// One list per spline of the curve object's Curve.nurb, in list order, holding the world
// position of each point (Object.obmat applied to x, y, z of BPoint.vec); a Bezier spline
// gives an empty list. "------------------------------" is written on the narrow stream before
// each spline. False when memory ran out.
bool spline_world_points(const Object* curve_object, Vec<Vv>& splines);

}  // namespace clib::strands

extern "C" {

// Prints every spline point of a curve (Object.data of a curve object) with a running number,
// a dash line before each spline and the spline and point counts at the end. A null curve, or
// an object or other data handed in its place (by the ID code), is reported on standard error
// and nothing printed.
CLIB_EXPORT void ΔΔtest_squawa(const Curve* curve);
}
