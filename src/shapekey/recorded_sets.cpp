/*
 * Copies the active recorded set of vertex positions from a mesh's nested custom properties into
 * one key block, converting doubles to floats. The export walks the groups down to the active
 * set's name, uses that name to find the set and its "sDict", and looks up the key block. copy_set
 * runs only when both are there and the block has data; it limits the count to what each side
 * holds and passes the coordinates through float_from_double.
 */
#include "shapekey/recorded_sets.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>
#include <string>

#include "frame/console.h"
#include "frame/guard.h"
#include "prop/idproperty.h"
#include "shapekey/inputs.h"
#include "shapekey/key_blocks.h"

namespace clib::shapekey {

// The three ranges above zero, by example: 3.4028235e38 lies just over FLT_MAX and gives FLT_MAX,
// 3.4028236e38 is past the rounding boundary and gives infinity, and 0.1 takes the plain cast at
// the end.
float float_from_double(double value) {
  // Below this magnitude a double rounds to a finite float; at and above it, to infinity.
  constexpr double kRoundsToInfinity = 0x1.ffffffp127;
  if (std::isnan(value)) return std::numeric_limits<float>::quiet_NaN();
  double magnitude = std::fabs(value);
  constexpr float kInfinity = std::numeric_limits<float>::infinity();
  // The boundary itself counts as infinity: it is halfway between FLT_MAX and 2^128, and the tie
  // goes to the even side, which is the upper one.
  if (magnitude >= kRoundsToInfinity) return value > 0 ? kInfinity : -kInfinity;
  // Between FLT_MAX and the rounding boundary the nearest float is FLT_MAX itself.
  if (magnitude > FLT_MAX) return value > 0 ? FLT_MAX : -FLT_MAX;
  return static_cast<float>(value);
}

namespace {

// An "sDict" element that can be read: an array of at least 3 doubles with data.
bool holds_three_doubles(const IDProperty& element) {
  // Longer arrays pass too; copy_set uses their first three doubles.
  return is_of_kind(element, PropertyKind::kDoubleArray) && element.len >= 3 &&
         element.data.pointer != nullptr;
}

// The caller must have checked that block.data is not null, since it is written through without a
// test.
void copy_set(const char* export_name, const IDProperty& dict, KeyBlock& block, int count) {
  const auto* elements = static_cast<const IDProperty*>(dict.data.pointer);
  int available = elements != nullptr ? std::max(dict.len, 0) : 0;
  // With 100 mesh vertices, 80 elements and a block of 90, 80 vertices are copied and the
  // shortfall is reported.
  int copied = std::min({count, available, std::max(block.totelem, 0)});
  if (copied < count) {
    console::error(
        "%s: the mesh has %d vertices, \"sDict\" %d elements, key block %.64s %d; %d "
        "vertices copied\n",
        console::literal(export_name).c_str(), count, available, block.name, block.totelem, copied);
  }
  auto* data = static_cast<float*>(block.data);
  int skipped = 0;
  int first_skipped = -1;
  for (int i = 0; i < copied; ++i) {
    const IDProperty& element = elements[i];
    if (!holds_three_doubles(element)) {
      // The old value of skipped is compared, so only the first unreadable element sets
      // first_skipped.
      if (skipped++ == 0) first_skipped = i;
      continue;
    }
    const auto* xyz = static_cast<const double*>(element.data.pointer);
    for (int axis = 0; axis < 3; ++axis) {
      data[3 * static_cast<std::ptrdiff_t>(i) + axis] = float_from_double(xyz[axis]);
    }
  }
  if (skipped > 0) {
    console::error(
        "%s: %d elements of \"sDict\" are not arrays of 3 doubles (the first: %d); "
        "their vertices were left unchanged\n",
        console::literal(export_name).c_str(), skipped, first_skipped);
  }
}

}  // namespace
}  // namespace clib::shapekey

extern "C" {

CLIB_EXPORT void ΔΔ把记录的位置应用到SK2(const Object* object, int key_index) {
  const char* export_name = __func__;
  clib::guarded(export_name, [&] {
    using clib::shapekey::find_member_of_kind;
    using clib::shapekey::PropertyKind;
    Mesh* mesh = clib::shapekey::mesh_of(export_name, object);
    if (mesh == nullptr) return;
    // Each result is handed to the next lookup untested, so find_member_of_kind has to accept a
    // null group; the null tests come after the chain.
    IDProperty* preset = find_member_of_kind(export_name, mesh->id.properties, "MESH_BONE_PRESET",
                                             PropertyKind::kGroup);
    IDProperty* sets_root =
        find_member_of_kind(export_name, preset, "MESH_MT", PropertyKind::kGroup);
    IDProperty* sets = find_member_of_kind(export_name, sets_root, "MT", PropertyKind::kGroup);
    IDProperty* active =
        find_member_of_kind(export_name, sets_root, "sActive", PropertyKind::kString);
    int count = mesh->totvert;
    if (sets_root == nullptr) {
      clib::console::print("C=没有idpMeshS\n");
      return;
    }
    if (active == nullptr) {
      clib::console::print("C=没有idp激活的设置名\n");
      return;
    }
    std::int64_t length = 0;
    const char* text = clib::shapekey::string_text(*active, &length);
    // Built from text and length, which also gives the terminated string that the lookup by
    // c_str() needs.
    std::string set_name(text, static_cast<std::size_t>(length));
    IDProperty* set =
        find_member_of_kind(export_name, sets, set_name.c_str(), PropertyKind::kGroup);
    IDProperty* dict = find_member_of_kind(export_name, set, "sDict", PropertyKind::kPropertyArray);
    KeyBlock* block = clib::shapekey::key_block(object, key_index);
    if (block == nullptr) {
      clib::console::error("%s: key index %d designates no key block; nothing written\n",
                           clib::console::literal(export_name).c_str(), key_index);
      return;
    }
    clib::console::print("SK=%.64s\n", block->name);
    // Tested after the key block, so the block's name is printed even when no set was found.
    if (dict == nullptr) return;
    if (block->data == nullptr) {
      clib::console::error("%s: key block %.64s has no data; nothing written\n",
                           clib::console::literal(export_name).c_str(), block->name);
      return;
    }
    clib::shapekey::copy_set(export_name, *dict, *block, count);
  });
}

}  // extern "C"
