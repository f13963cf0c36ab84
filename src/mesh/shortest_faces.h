// The polygon nearest to each point of a polyline lying over a mesh, by polygon centre.
#pragma once

#include <array>
#include <vector>

#include "frame/export.h"
#include "frame/host.h"

namespace clib::mesh {

// Polygon centres farther than this are never chosen.
inline constexpr float kShortestFaceGate = 1000000.0f;

// The centre of every polygon of the mesh, in polygon order (the mean of its corners).
std::vector<std::array<float, 3>> polygon_centres(const Mesh* mesh);

// For each of the count points (3 floats each) in order, writes into faces the polygon whose
// centre is nearest among those within window of the point on every axis and closer than the
// gate; equal distances keep the lower polygon. The first point that finds none ends the
// search: it keeps its value in faces, and every later point receives the polygon found for
// the points before it, or keeps its value as well when no point found one.
void shortest_faces(const Mesh* mesh, const float* points, int count, float window, int* faces);

}  // namespace clib::mesh

extern "C" {

// shortest_faces on the object's mesh; the two floats after the object have no effect.
// A null object, point array or face array, and what the checks of frame/host_checks.h refuse
// (an object that is not a mesh object, a broken mesh), are reported and nothing is written.
CLIB_EXPORT void GetShortestFacesF(const Object* object, float unused_a, float unused_b,
                                   const float* points, int count, float window, int* faces);
}
