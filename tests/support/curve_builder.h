// Curves: a Curve with splines (Nurb) of BPoint points, and curve objects.
#pragma once

#include <string>
#include <vector>

#include "frame/host.h"
#include "support/host.h"

namespace clib::test {

inline constexpr short kNurbPoly = 0;
inline constexpr short kNurbBezier = 1;
inline constexpr short kNurbNurbs = 4;
inline constexpr short kNurbCyclic = 1;  // Nurb.flagu bit

struct SplinePoint {
  float x = 0, y = 0, z = 0, w = 1;  // BPoint.vec
};

struct SplineSpec {
  std::vector<SplinePoint> points{};
  bool cyclic = false;  // flagu bit 1
  // A Bezier spline keeps no BPoint array (Nurb.bp stays null, as in Blender, whose Bezier
  // points live in BezTriple records); pntsu still counts the points.
  bool bezier = false;
  short type = kNurbPoly;  // type of a non-Bezier spline
};

struct CurveSpec {
  std::string name = "Curve";  // ID name "CU" + name
  std::vector<SplineSpec> splines{};
};

Curve* add_curve(Host& host, const CurveSpec& recipe);

// A curve object for recipe; object.type and object.data are set from the curve.
Object* add_curve_object(Host& host, const CurveSpec& recipe, ObjectSpec object = {});

}  // namespace clib::test
