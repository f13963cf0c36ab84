// Measurements of one polygon of a mesh (its unit normal, centre and an in-plane direction)
// and the normal of a polygon given as a point list. Corner positions come from a vertex array
// in MVert layout, normally Mesh.mvert.
#pragma once

#include "frame/export.h"
#include "frame/host.h"
#include "math/container.h"

namespace clib::mesh {

// Unit normal by corner count: triangle edges, quad diagonals, Newell's sum beyond four
// corners ((0, 0, 1) when that sum has no direction), (0, 0, 1) below three corners. A
// triangle or quad without a direction gives (0, 0, 0).
卍Vector polygon_normal(const Mesh* mesh, const MVert* vertices, const MPoly& polygon);

// The mean of the corner positions.
卍Vector polygon_centre(const Mesh* mesh, const MVert* vertices, const MPoly& polygon);

// Corner 0 minus corner 1, not normalised.
卍Vector polygon_direction(const Mesh* mesh, const MVert* vertices, const MPoly& polygon);

// The normal of the first three points (exactly three) or of the diagonals of the first four,
// normalised without a guard: points without a direction give not-a-number components. A list
// of fewer than three points reports each missing point as an out-of-range access and gives
// (0, 0, 1).
卍Vector point_list_normal(const Vv& points);

}  // namespace clib::mesh

extern "C" {

CLIB_EXPORT void Δ求面法线LIB(const Mesh* mesh, const MVert* vertices, const MPoly* polygon,
                              float* out);
CLIB_EXPORT 卍Vector vΔ求面法线LIB(const Vv* points);
CLIB_EXPORT 卍Vector vΔ求面位LIB(const Mesh* mesh, const MVert* vertices, const MPoly* polygon);
CLIB_EXPORT 卍Vector vΔΔ求面x方向(const Mesh* mesh, const MVert* vertices, const MPoly* polygon);
}
