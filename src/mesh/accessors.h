// Small accessors of a mesh: the active selection element, the vertex count and the corners
// and index of the mesh's first polygon.
#pragma once

#include "frame/export.h"
#include "frame/host.h"

extern "C" {

// The element index of the last selection-history record when it has the given type
// (0 vertex, 1 edge, 2 face); -1 otherwise or for an empty history. A null mesh, an object in
// its place or a history without its array is reported on standard error and gives -1.
CLIB_EXPORT int iΔΔBKE_mesh_mselect_active_get(const Mesh* mesh, int type);

// Mesh.totvert of the object's mesh; 0, reported on standard error, for a null object, an
// object that is not a mesh object, or one without a mesh.
CLIB_EXPORT int iΔ返回网点数LIB(const Object* object);

// Writes the vertex of every corner of the mesh's first polygon to out (room for
// MPoly.totloop ints) and prints each; a mesh without polygons writes and prints nothing.
// What the checks of frame/host_checks.h refuse (an object that is not a mesh object, a
// polygon whose loops lie outside the mesh) and a null output are reported on standard error;
// nothing is written or printed then.
CLIB_EXPORT void ΔΔrna_MeshPoly_vertices_get(const Object* object, int* out);

// The index of the polygon at the start of Mesh.mpoly: always 0.
CLIB_EXPORT int iΔΔrna_MeshPolygon_index_get(const Object* object);
}
