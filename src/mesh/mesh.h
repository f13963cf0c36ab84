// Reading a Blender mesh in place: the mesh of an object, its vertex count and the corners of
// a polygon. Other subsystems loop over a whole mesh with vertex_count().
#pragma once

#include "frame/host.h"

namespace clib::mesh {

// The mesh of a mesh object (Object.data, taken without a type test).
inline Mesh* of(const Object* object) {
  return static_cast<Mesh*>(object->data);
}

// Mesh.totvert of the object's mesh: the count every whole-mesh loop runs to.
inline int vertex_count(const Object* object) {
  return of(object)->totvert;
}

// The vertex index of corner k of a polygon (k from 0 to totloop - 1).
inline int corner_vertex(const Mesh* mesh, const MPoly& polygon, int k) {
  return mesh->mloop[polygon.loopstart + k].v;
}

// The position of corner k, read from any array in MVert layout.
inline const float* corner_position(const Mesh* mesh, const MVert* vertices, const MPoly& polygon,
                                    int k) {
  return vertices[corner_vertex(mesh, polygon, k)].co;
}

}  // namespace clib::mesh
