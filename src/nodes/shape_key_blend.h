// Blending an object's second shape key block between two recorded shapes along the ease
// curve of the chain nodes.
//
// Recorded shapes: the object's custom properties hold "SHAPEKEY" (group) > "MESH" (for a mesh
// object) or "CURVE" (for a curve object) (group) > one collection per shape, named by the
// add-on, with one element per point: an array of 3 doubles (x, y, z). Point i of the key block
// is floats stride*i .. stride*i + 2 of KeyBlock.data, stride 3 for a mesh and 4 for a curve
// (a curve point's fourth float is left alone).
#pragma once

#include "frame/export.h"
#include "frame/host.h"

namespace clib::nodes {

// point = a + ease(b - a) for the points 0 .. count - 1 that both shapes and the key block
// hold (KeyBlock.totelem); when count, the two shapes' lengths and totelem differ, one line
// on standard error says so. A point whose recorded element is not an array of 3 doubles is
// left as it is (reported once). d = b - a and the sum are formed in double, stored as floats.
void blend_shapes(const char* export_name, int count, int e, int total, int exponent,
                  const IDProperty& from, const IDProperty& to, KeyBlock& block, int stride);

}  // namespace clib::nodes

extern "C" {

// Does nothing when skip is set, when the object is neither a mesh nor a curve, or when a
// group, a shape or the second key block is missing (silently, as the add-on expects).
CLIB_EXPORT void ΔΔShapeKey插值(int count, int frame, int total, int start_frame, int exponent,
                                bool skip, const wchar_t* from, const wchar_t* to, Object* object);

}  // extern "C"
