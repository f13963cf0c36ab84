/*
 * Walks the splines of a curve through the linked list that starts at Curve.nurb, either
 * collecting world positions or printing the raw points. Both walkers write a dash line per spline
 * and leave the points to for_each_spline_point, which steps with BKE_nurb_bpoint_get_next.
 */
#include "strands/curve_walk.h"

#include "frame/arguments.h"
#include "frame/console.h"
#include "frame/guard.h"
#include "frame/host_checks.h"

namespace clib::strands {
namespace {

constexpr const char* kSplineRule = "------------------------------";

}  // namespace

// point must lie in spline->bp, because the end is found by comparing addresses. With pntsu 4, the
// point after bp + 3 is bp for a cyclic spline and null otherwise.
const BPoint* BKE_nurb_bpoint_get_next(const Nurb* spline, const BPoint* point) {
  const BPoint* last = spline->bp + (spline->pntsu - 1);
  if (point != last) return point + 1;
  return (spline->flagu & kCyclicSpline) != 0 ? spline->bp : nullptr;
}

// The object's data is cast without a type test, so the caller must pass a curve object. After a
// false return, splines may be partly filled.
bool spline_world_points(const Object* curve_object, Vec<Vv>& splines) {
  splines.clear();
  const Curve* curve = static_cast<const Curve*>(curve_object->data);
  for (const Nurb* spline = static_cast<const Nurb*>(curve->nurb.first); spline != nullptr;
       spline = spline->next) {
    console::narrow_line("%s", kSplineRule);
    // Added before its points are read, so a spline without points still takes its place and list
    // indexes match spline order.
    if (!splines.push_back(Vv{})) return false;
    Vv& points = splines.first[splines.size() - 1];
    bool stored = points.reserve(static_cast<std::size_t>(spline->bp ? spline->pntsu : 0));
    for_each_spline_point(spline, [&](const BPoint& p) {
      // The walk cannot be stopped from inside the visitor, so once a step fails the short-circuit
      // turns the remaining visits into no-ops.
      stored = stored && points.push_back(transform_point(curve_object->obmat,
                                                          卍Vector(p.vec[0], p.vec[1], p.vec[2])));
    });
    if (!stored) return false;
  }
  return true;
}

}  // namespace clib::strands

extern "C" {

CLIB_EXPORT void ΔΔtest_squawa(const Curve* curve) {
  const char* export_name = __func__;
  clib::guarded(export_name, [&] {
    if (!clib::all_present(export_name, {{curve, "curve"}})) return;
    // The ID is examined before nurb is read, because another kind of data would be misread as a
    // Curve.
    if (clib::host::is_object_id(curve->id)) {
      clib::console::error("%s: curve is object %.66s, not its curve; nothing printed\n",
                           clib::console::literal(export_name).c_str(), curve->id.name);
      return;
    }
    if (clib::host::has_other_id_code(curve->id, "CU")) {
      clib::console::error("%s: curve is %.66s, not a curve; nothing printed\n",
                           clib::console::literal(export_name).c_str(), curve->id.name);
      return;
    }
    int splines = 0, points = 0;
    for (const Nurb* spline = static_cast<const Nurb*>(curve->nurb.first); spline != nullptr;
         spline = spline->next, ++splines) {
      clib::console::narrow_line("%s", clib::strands::kSplineRule);
      clib::strands::for_each_spline_point(spline, [&](const BPoint& p) {
        // Numbering starts at 0 and runs on across splines, so points ends up as the total printed
        // below.
        clib::console::print("vec=  %d   %f  %f   %f   %f\n", points++,
                             static_cast<double>(p.vec[0]), static_cast<double>(p.vec[1]),
                             static_cast<double>(p.vec[2]), static_cast<double>(p.vec[3]));
      });
    }
    clib::console::narrow_line("iSpline=%d  iBp数=%d", splines, points);
  });
}
}
