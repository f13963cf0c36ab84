/*
 * Gives a mesh shape keys and reads a block's coordinates back. The first block creates the mesh's
 * Key and becomes its reference; later blocks are appended to the same Key.
 */
#include "support/shapekey_builder.h"

#include <string>

#include "frame/listbase.h"

namespace clib::test {
namespace {

constexpr char kKeyRelative = 1;

// The Key and the mesh point at each other, and an existing Key is returned unchanged.
Key* ensure_key(Host& host, Mesh* mesh) {
  if (mesh->key != nullptr) return mesh->key;
  Key* key = host.make<Key>();
  set_id_name(key->id, "KE", std::string("Key") + clib::host::id_name_without_code(mesh->id));
  host.watch_properties(&key->id.properties);
  key->from = &mesh->id;
  key->elemsize = 3 * sizeof(float);
  key->type = kKeyRelative;
  mesh->key = key;
  return key;
}

}  // namespace

KeyBlock* add_key_block(Host& host, Mesh* mesh, std::string_view name,
                        const std::vector<Float3>& co) {
  Key* key = ensure_key(host, mesh);
  KeyBlock* block = host.make<KeyBlock>();
  std::string terminated(name);
  bounded_strcpy(block->name, terminated.c_str(), sizeof block->name);
  block->totelem = mesh->totvert;
  // Taken before totkey is raised below, so blocks are numbered 1, 2, 3 in the order they are
  // added.
  block->uid = key->totkey + 1;
  block->slidermax = 1.0f;
  auto* data = host.make<float>(3 * static_cast<std::size_t>(mesh->totvert));
  for (int v = 0; v < mesh->totvert; ++v) {
    for (int axis = 0; axis < 3; ++axis) {
      // Decided per vertex: with 2 entries in co and 3 vertices, the third comes from the mesh.
      // Entries beyond totvert are ignored.
      bool given = static_cast<std::size_t>(v) < co.size();
      data[3 * v + axis] = given ? co[v][axis] : mesh->mvert[v].co[axis];
    }
  }
  block->data = data;
  if (key->refkey == nullptr) key->refkey = block;
  listbase_add_tail(&key->block, block);
  key->totkey += 1;
  return block;
}

// A block without data gives an empty vector.
std::vector<Float3> key_block_coordinates(const KeyBlock& block) {
  std::vector<Float3> coordinates;
  const auto* data = static_cast<const float*>(block.data);
  for (int i = 0; data != nullptr && i < block.totelem; ++i)
    coordinates.push_back({data[3 * i], data[3 * i + 1], data[3 * i + 2]});
  return coordinates;
}

}  // namespace clib::test
