// Writing one interpolated channel into an object's fields and world matrix (Object.obmat).
#pragma once

#include "frame/host.h"

namespace clib::nodes {

// Object.loc = value; row 3 of obmat = value, or value carried as a point through
// Object.parentinv and the parent's obmat when the object has a parent.
void place_location(Object& object, const float value[3]);

// Object.rot = value; the 3x3 part of obmat = E(value), times the 3x3 part of
// parentinv · parent.obmat with a parent; then scale_axis_rows.
void place_rotation(Object& object, const float value[3]);

// Object.size = value; each axis row of obmat made unit (its [i][3] divided by the same
// length; a row of squared length up to 1e-35 becomes zero), then scaled by value[i]. The
// translation row is left alone.
void place_scale(Object& object, const float value[3]);

// Axis row i of obmat (its first three elements) multiplied by Object.size[i], for each i
// whose size is not exactly 1.
void scale_axis_rows(Object& object);

}  // namespace clib::nodes
