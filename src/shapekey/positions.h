// Vertex positions of a key block: one component, one position, and the whole set read into
// the caller's arrays (from the key block, or from the mesh's own MVert.co when the key index
// designates none).
//
// Every access is checked against what the data holds: KeyBlock.totelem elements in a key
// block, Mesh.totvert in MVert. What lies outside is reported on standard error and neither
// read nor written.
#pragma once

#include "frame/export.h"
#include "frame/host.h"

namespace clib::shapekey {

// Where the readers take a whole mesh's positions from: vertices 0 .. block_count - 1 from the
// key block's data (3 floats each), the rest up to count from MVert.co (none when vertices is
// null).
struct PositionSource {
  const float* block_data = nullptr;
  int block_count = 0;
  const MVert* vertices = nullptr;
  int count = 0;
};

// The source of the readers for a mesh and a key block (null: MVert.co throughout). A key block
// without data or shorter than the mesh, and a mesh without its vertex array, are reported.
PositionSource position_source(const char* export_name, const Mesh& mesh, const KeyBlock* block);

}  // namespace clib::shapekey

extern "C" {

// Float 3 * vertex + component of the key block's data; -1.0 when there is no key block or the
// vertex or component lies outside it.
CLIB_EXPORT float fΔΔ根据ξ返回SK位置(int vertex, int component, const Object* object,
                                     int key_index);

// Writes the 3 floats of position over the vertex's entry in the key block.
CLIB_EXPORT void ΔΔ把记录的位置应用到SK(const Object* object, int vertex, const float* position,
                                        int key_index);

// Copies every vertex's position into out[0 .. Mesh.totvert - 1] (3 floats each).
CLIB_EXPORT void Δ根据SKξ返回网点coLIB(const Object* object, int key_index, float (*out)[3]);

// Copies every vertex's position into the f3 at out[i] (null entries are skipped).
CLIB_EXPORT void ΔΔ根据点ξ返回网点coL(const Object* object, int key_index, float** out);

}  // extern "C"
