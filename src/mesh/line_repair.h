// Side directions of a polyline lying over a mesh, and their repair from point to point: a
// side direction is the polygon normal crossed with a polyline segment; consecutive side
// directions are kept on one side of the line by flipping those that turn by a right angle or
// more, and optionally pulled back toward the previous direction.
#pragma once

#include "frame/export.h"
#include "frame/flag.h"
#include "frame/host.h"
#include "math/vector.h"

namespace clib::mesh {

// sin(pi/4) as a float: how far a turned direction is pulled back toward the previous one.
extern const float pull_constant;

// The polygon normal crossed with the first segment point(i + 1) - point(i), i from start
// while i + 1 < end, that is not parallel to it (the cross product is not exactly zero);
// (0, 0, 0) when none is. points holds 3 floats per point; start must not be negative.
卍Vector side_direction(const Mesh* mesh, const MVert* vertices, const MPoly& polygon,
                        const float* points, int end, int start);

struct RepairInput {
  const Object* object;
  int index;  // the point being repaired
  int count;  // number of points of the polyline
  const float* points;
  const int* faces;  // polygon per point
  bool adjust;
};

// Repairs the direction of point index: a current direction of length 0 is replaced by a side
// direction of the point's polygon (searched from the point on, then from the first point,
// then the polygon's in-plane direction carried by the object's matrix as a direction), made
// unit, flipped or pulled against the previous direction (not at point 0), and written into
// both. A direction that stays zero after every fallback keeps the previous direction when
// that is usable, else zero is written; either is reported. A point index outside the
// polyline, a polygon outside the mesh, an object that is not a mesh object or a polygon
// whose loops lie outside the mesh, when the polygon is needed, is reported and nothing is
// written. Returns false when nothing was written.
bool repair_line(const char* export_name, const RepairInput& in, float* previous, float* current);

}  // namespace clib::mesh

extern "C" {

// side_direction; the int array has no effect. A negative start is reported and gives
// (0, 0, 0); a null mesh, vertex array, polygon or point array, and a polygon that
// polygon_readable (mesh/polygon.h) refuses, are reported when a segment would be read, and
// give (0, 0, 0).
CLIB_EXPORT clib_vector vΔ寻找不平行Г(const Mesh* mesh, const MVert* vertices, const MPoly* polygon,
                                      const float* points, const int* unused, int end, int start);

// repair_line; adjust is read on its low byte. Null direction arrays are reported and nothing
// is written; the object, points and faces are needed (and reported when null) only when a
// side direction has to be searched.
CLIB_EXPORT void RepairFrontBackLinesCrossF(const Object* object, int index, int count,
                                            const float* points, const int* faces,
                                            clib::Flag adjust, float* previous, float* current);
}
