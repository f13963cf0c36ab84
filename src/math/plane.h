// Geometry in the plane: only the x and y of each point are read.
#pragma once

namespace clib {

// The angle of the direction (x, y) from the x axis, in [0, 2pi); not a number for (0, 0).
// A direction with negative y is traced with "y<=0\n" on the console.
float direction_angle(float x, float y);

}  // namespace clib
