/*
 * Adds shape keys to a curve and reads their points back as groups of four floats. The curve's Key
 * is created when the first block is added and reused afterwards, with its block list, reference
 * block and counter updated together.
 */
#include "support/curve_key_builder.h"

#include <string>

#include "frame/listbase.h"

namespace clib::test {
namespace {

constexpr char kKeyRelative = 1;

Key* ensure_key(Host& host, Curve* curve) {
  if (curve->key != nullptr) return curve->key;
  Key* key = host.make<Key>();
  set_id_name(key->id, "KE", std::string("Key") + clib::host::id_name_without_code(curve->id));
  host.watch_properties(&key->id.properties);
  key->from = &curve->id;
  // Four floats make 16 bytes per point, the same stride used when block data is written and read
  // below.
  key->elemsize = 4 * sizeof(float);
  key->type = kKeyRelative;
  curve->key = key;
  return key;
}

}  // namespace

KeyBlock* add_curve_key_block(Host& host, Curve* curve, std::string_view name,
                              const std::vector<Float4>& points) {
  Key* key = ensure_key(host, curve);
  KeyBlock* block = host.make<KeyBlock>();
  // A string_view need not end in a zero, so a terminated copy is made before the C-style bounded
  // copy into the name field.
  std::string terminated(name);
  bounded_strcpy(block->name, terminated.c_str(), sizeof block->name);
  block->totelem = static_cast<int>(points.size());
  // Uses the count before it is raised below, so the first block gets uid 1 and the second 2.
  block->uid = key->totkey + 1;
  block->slidermax = 1.0f;
  // The spare float keeps the request above zero when there are no points; three points ask for 13
  // floats.
  auto* data = host.make<float>(4 * points.size() + 1);
  for (std::size_t p = 0; p < points.size(); ++p)
    for (int k = 0; k < 4; ++k) data[4 * p + k] = points[p][k];
  block->data = data;
  // Only the first block added becomes the reference; later ones leave it alone.
  if (key->refkey == nullptr) key->refkey = block;
  listbase_add_tail(&key->block, block);
  key->totkey += 1;
  return block;
}

std::vector<Float4> curve_key_block_points(const KeyBlock& block) {
  std::vector<Float4> points;
  const auto* data = static_cast<const float*>(block.data);
  // A block with null data gives an empty result whatever totelem says.
  for (int i = 0; data != nullptr && i < block.totelem; ++i)
    points.push_back({data[4 * i], data[4 * i + 1], data[4 * i + 2], data[4 * i + 3]});
  return points;
}

}  // namespace clib::test
