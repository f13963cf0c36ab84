// Whether a point lies inside a planar polygon of 3D corners, tested in the coordinate plane
// the polygon is not flat along: by its bounding box alone, or by the even-odd crossing rule
// within that box.
#pragma once

#include "frame/export.h"
#include "frame/flag.h"
#include "math/container.h"

namespace clib::mesh {

bool point_in_polygon(const 卍Vector& point, const 卍Vector* corners, std::size_t count,
                      float tolerance, bool exact);

}  // namespace clib::mesh

extern "C" {

// The polygon is passed by address; exact is read on its low byte (any nonzero value sets it).
CLIB_EXPORT bool bΔΔ是在多边形内LIB(const 卍Vector* point, const Vv* polygon, float tolerance,
                                    clib::Flag exact);
}
