/*
 * Builds recorded position sets as property trees on a mesh's ID, and key blocks on a curve. The
 * property trees are assembled from the inside out with the property builders, each add_member
 * returning the group that the next level is added to. Curve data is made through the Host
 * instead.
 */
#include "support/recorded_positions_builder.h"

#include "frame/listbase.h"
#include "support/property_builder.h"

namespace clib::test {

IDProperty* new_position_dict(const std::vector<Double3>& positions) {
  std::vector<IDProperty*> elements;
  for (const Double3& p : positions) elements.push_back(new_double_array("", {p[0], p[1], p[2]}));
  return new_collection("sDict", elements);
}

// Each call appends a new "MESH_BONE_PRESET" group without looking for an existing one, and
// find_member would keep returning the first.
IDProperty* add_recorded_sets(ID& mesh_id, std::string_view active,
                              const std::vector<RecordedSet>& sets) {
  IDProperty* preset = add_member(id_properties(mesh_id), new_group("MESH_BONE_PRESET"));
  IDProperty* root = add_member(preset, new_group("MESH_MT"));
  add_member(root, new_string("sActive", active));
  IDProperty* by_name = add_member(root, new_group("MT"));
  for (const auto& [name, positions] : sets) {
    add_member(by_name, new_group(name, {new_position_dict(positions)}));
  }
  return root;
}

KeyBlock* add_curve_key_block(Host& host, Curve* curve, std::string_view name, int elements,
                              int floats_per_element) {
  if (curve->key == nullptr) {
    curve->key = host.make<Key>();
    set_id_name(curve->key->id, "KE", "Key");
    host.watch_properties(&curve->key->id.properties);
    curve->key->from = &curve->id;
    // A float takes 4 bytes, so 3 floats per element give 12. This is set only when the Key is
    // made; later blocks should use the same floats_per_element.
    curve->key->elemsize = 4 * floats_per_element;
  }
  Key* key = curve->key;
  KeyBlock* block = host.make<KeyBlock>();
  std::string terminated(name);
  bounded_strcpy(block->name, terminated.c_str(), sizeof block->name);
  block->totelem = elements;
  auto* data = host.make<float>(static_cast<std::size_t>(elements * floats_per_element));
  // Numbering the floats makes each one recognisable: with 3 per element, element 1 holds 3, 4, 5.
  for (int i = 0; i < elements * floats_per_element; ++i) data[i] = static_cast<float>(i);
  block->data = data;
  if (key->refkey == nullptr) key->refkey = block;
  listbase_add_tail(&key->block, block);
  key->totkey += 1;
  return block;
}

}  // namespace clib::test
