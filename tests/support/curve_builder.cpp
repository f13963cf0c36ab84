/*
 * Turns a plain description of splines into a Curve in host memory, with one Nurb per spline
 * appended in the order given. Non-Bezier splines also get an array of points copied from the
 * description. The object helper builds the curve first and then hands it to the host as the new
 * object's data.
 */
#include "support/curve_builder.h"

#include <utility>

#include "frame/listbase.h"

namespace clib::test {
namespace {

constexpr short kCurveType = 1;  // Curve.type of a curve (not a surface or text)

}  // namespace

Curve* add_curve(Host& host, const CurveSpec& recipe) {
  Curve* curve = host.make<Curve>();
  set_id_name(curve->id, "CU", recipe.name);
  host.watch_properties(&curve->id.properties);
  curve->type = kCurveType;
  curve->resolu = curve->resolv = 12;
  for (const SplineSpec& spline : recipe.splines) {
    Nurb* nurb = host.make<Nurb>();
    // The bezier flag wins over type, so type matters only when bezier is false.
    nurb->type = spline.bezier ? kNurbBezier : spline.type;
    // The count is stored for Bezier splines too, although they get no point array; one row in v
    // marks a curve rather than a surface grid.
    nurb->pntsu = static_cast<int>(spline.points.size());
    nurb->pntsv = 1;
    nurb->orderu = nurb->orderv = 4;
    nurb->resolu = nurb->resolv = 12;
    if (spline.cyclic) nurb->flagu |= kNurbCyclic;
    if (!spline.bezier) {
      nurb->bp = host.make<BPoint>(spline.points.size());
      for (std::size_t i = 0; i < spline.points.size(); ++i) {
        const SplinePoint& p = spline.points[i];
        BPoint& bp = nurb->bp[i];
        bp.vec[0] = p.x;
        bp.vec[1] = p.y;
        bp.vec[2] = p.z;
        bp.vec[3] = p.w;
        bp.weight = 1.0f;
        bp.radius = 1.0f;
      }
    }
    // Appending at the tail keeps the list in the same order as recipe.splines, so tests can match
    // them by position.
    listbase_add_tail(&curve->nurb, nurb);
  }
  return curve;
}

Object* add_curve_object(Host& host, const CurveSpec& recipe, ObjectSpec object) {
  // object arrives by value, so it can be moved on without touching the caller's copy.
  return host.object_with_data(std::move(object), clib::host::kObjectCurve, add_curve(host, recipe),
                               recipe.name);
}

}  // namespace clib::test
