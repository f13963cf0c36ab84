// Per-vertex connectivity of a mesh: edge neighbours, a wider sorted neighbourhood (the ring)
// and the triangles of the triangle list that touch each vertex.
#pragma once

#include <string>

#include "frame/export.h"
#include "frame/host.h"
#include "math/container.h"

// One vertex's links; the record crosses the boundary as three containers in this order.
struct 卍点 {
  Vi faces;       // triangle numbers with this vertex as a corner, in triangle order
  Vi neighbours;  // the other end of every edge at this vertex, in edge order
  Vi ring;        // neighbours, their neighbours and theirs, ascending, without repeats
};
static_assert(sizeof(卍点) == 96);

void release_storage(卍点& point);
卍点 deep_copy(const 卍点& point);

template <>
struct clib::TypeName<卍点> {
  static std::string get() { return "struct 卍点"; }
};

namespace clib::mesh {

// Sets links to one entry per vertex of the mesh and fills it from the mesh's edges and from
// the triangle list as it stands (built for the same mesh).
void collect_vertex_links(const Mesh* mesh, Vec<卍点>& links);

}  // namespace clib::mesh

extern "C" {

// out must hold malloc'd storage or none; it stays the caller's.
CLIB_EXPORT void ΔΔ收集连点点面LIB(const Object* object, clib::Vec<卍点>* out);
}
