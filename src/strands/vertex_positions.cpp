/*
 * Picks where vertex positions are read, as a first address and a byte stride: the mesh's own
 * vertices, unless a large enough key block replaces them.
 */
#include "strands/vertex_positions.h"

#include "frame/console.h"
#include "shapekey/key_blocks.h"

namespace clib::strands {

VertexPositions::VertexPositions(const char* export_name, const Object* object, int key_index)
    : first_(nullptr), stride_(sizeof(MVert)) {
  const Mesh* mesh = static_cast<const Mesh*>(object->data);
  first_ = reinterpret_cast<const char*>(mesh->mvert);
  // first_ and stride_ already describe the mesh's vertices, so each early return leaves a
  // matching pair.
  if (key_index == -1) return;
  const KeyBlock* block = shapekey::key_block(object, key_index);
  if (block == nullptr || block->data == nullptr) return;
  if (block->totelem < mesh->totvert) {
    console::error(
        "%s: key block %.64s holds %d positions for %d vertices; MVert.co is read instead\n",
        console::literal(export_name).c_str(), block->name, block->totelem, mesh->totvert);
    return;
  }
  first_ = static_cast<const char*>(block->data);
  stride_ = 3 * sizeof(float);
}

}  // namespace clib::strands
