// A spherical brush on a shape key: inside the sphere around the brush object's location, every
// vertex displaced in the key further than the distance from its base position (MVert.co) to
// the brush centre is pulled back along its displacement until the two are equal. No falloff:
// a vertex is clamped or left alone.
//
// Both lengths are world lengths: the displacement is carried by the 3x3 part of the target's
// world matrix before it is measured, so a scaled object is clamped at the brush's distance.
// For a world matrix whose 3x3 part is the identity, the local displacement is used as it is.
#pragma once

#include "frame/export.h"
#include "frame/host.h"

namespace clib::shapekey {

struct Brush {
  float centre[3];  // world position
  float radius;     // world units; a vertex is inside when radius > |world key position - centre|
};

// Clamps count key positions (3 floats each, local) against their base positions under the
// world matrix obmat.
void apply_brush(const Brush& brush, const float obmat[4][4], const MVert* base, float* key,
                 int count);

}  // namespace clib::shapekey

extern "C" {

// Clamps the target's key block (key index) with the brush object's location and radius.
CLIB_EXPORT void ΔΔ物体笔刷应用到SK(const Object* brush, int key_index, float radius,
                                    const Object* target);

}  // extern "C"
