// The sampling of the counted chain into the caller's arrays and the start node's caches.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <string>

#include "frame/arguments.h"
#include "frame/console.h"
#include "frame/guard.h"
#include "nodes/chain_curve.h"
#include "nodes/chain_exports.h"
#include "nodes/chain_globals.h"
#include "nodes/chain_nodes.h"
#include "printers/printers.h"
#include "prop/exports.h"
#include "prop/idproperty.h"

namespace clib::nodes {
namespace {

// What tells the location half from the rotation half.
struct Half {
  const Vv& keys;
  const Vi& times;
  const Vi& starts;
  Vv& curve;
  // The points counted for this half, without the closing last key: a count of 5 makes curve_out
  // receive 6 points, 18 floats.
  int count;
  float* keys_out;
  float* curve_out;
  // Takes two ints, the limit and the key count; of the formats below, moment_format takes one int
  // and missing_point_format two.
  const char* limit_format;
  const char* last_key_label;
  const char* moment_format;
  const wchar_t* moment_collection;
  const wchar_t* curve_collection;
  const wchar_t* point_member;
  const char* missing_point_format;
  bool show_old_points;  // "LfR" before each cached point is replaced
  const char* name;      // in messages
};

// A property's name as text (the 64-byte field need not be terminated).
std::string name_of(const IDProperty& prop) {
  return std::string(prop.name, strnlen(prop.name, sizeof prop.name));
}

// The collection named name on the node, or null when it is missing or, reported on standard
// error, not a collection.
IDProperty* collection_of(bNode* node, const wchar_t* name) {
  IDProperty* found = idpΔΔ找字wc(node->prop, name);
  if (found == nullptr || found->type == IDP_IDPARRAY) return found;
  console::error("ΔΔ计算本链节点曲线loc: %s is not a collection of groups\n",
                 name_of(*found).c_str());
  return nullptr;
}

// Element index of a collection when it exists and is a group; null otherwise.
IDProperty* group_element(IDProperty* collection, std::size_t index) {
  // The index is not compared with the length here; callers do that with length_of first, which
  // also rules out a null data pointer.
  auto* elements = static_cast<IDProperty*>(collection->data.pointer);
  IDProperty* element = &elements[index];
  return element->type == IDP_GROUP ? element : nullptr;
}

std::size_t length_of(const IDProperty* collection) {
  // A negative len would become a huge size_t in the cast below, so it counts as 0, as does a
  // collection without storage.
  if (collection->data.pointer == nullptr || collection->len < 0) return 0;
  return static_cast<std::size_t>(collection->len);
}

float* float3_of(IDProperty* prop) {
  // Other element types and arrays shorter than three are refused, because the caller reads and
  // writes three floats through the result. The pointer leads into the property's own storage, so
  // a write changes the property in place.
  if (prop == nullptr || prop->type != IDP_ARRAY || prop->subtype != IDP_FLOAT || prop->len < 3 ||
      prop->data.pointer == nullptr)
    return nullptr;
  return static_cast<float*>(prop->data.pointer);
}

// Element i of the collection receives the start moment of segment i in its "idx" member. No
// elements are added: with 4 starts and a collection of 3, the fourth start only prints a line.
void store_moments(bNode* node, const Half& half) {
  IDProperty* collection = collection_of(node, half.moment_collection);
  if (collection == nullptr) return;
  const std::size_t length = length_of(collection);
  for (std::size_t i = 0; i < half.starts.size(); ++i) {
    if (i >= length) {
      console::print("没有这个 idx   %d   \n", 0);
      continue;
    }
    IDProperty* element = group_element(collection, i);
    IDProperty* idx = element != nullptr ? idpΔΔ找字(element, "idx") : nullptr;
    if (idx == nullptr || idx->type != IDP_INT) continue;
    idx->data.val = half.starts.data()[i];
    console::print(" idp2=  %d \n", handle_of(idx));
    console::print(half.moment_format, idx->data.val);
  }
}

void store_points(bNode* node, const Half& half) {
  // The caller's array is filled before the collection is looked up, so it gets the whole curve
  // even when the node has no cache. Point 2 goes to floats 6 to 8.
  for (std::size_t p = 0; p < half.curve.size(); ++p)
    half.curve.data()[p].copy_to(half.curve_out + 3 * p);

  IDProperty* collection = collection_of(node, half.curve_collection);
  if (collection == nullptr) return;
  console::print("要找的字=  %s   \n", name_of(*collection).c_str());
  const std::size_t length = length_of(collection);
  const IDProperty* last_found = nullptr;
  for (std::size_t p = 0; p < half.curve.size(); ++p) {
    if (p >= length) {
      console::print(half.missing_point_format, handle_of(last_found), static_cast<int>(p));
      continue;
    }
    IDProperty* element = group_element(collection, p);
    IDProperty* member = element != nullptr ? idpΔΔ找字wc(element, half.point_member) : nullptr;
    float* point = float3_of(member);
    if (point == nullptr) continue;
    last_found = member;
    if (half.show_old_points) ΔΔ打印f3LIB("LfR", point);
    half.curve.data()[p].copy_to(point);
  }
}

void sample_half(bNode* node, const Half& half) {
  // With no keys counted, key_count - 1 below would wrap around, so this half ends with its
  // outputs untouched.
  if (half.keys.empty()) return;
  const std::size_t key_count = half.keys.size();
  // The 64-bit product is clamped before it is narrowed: 3000000000 becomes 2147483647 rather than
  // a negative limit.
  const int limit = static_cast<int>(
      std::clamp<std::int64_t>(sample_limit(half.times, key_count), INT_MIN, INT_MAX));
  console::print(half.limit_format, limit, static_cast<int>(key_count));

  const std::int64_t points = point_count(half.times);
  // Times of 10, 0 and 5 need 15 points, so a count of 14 stops here and 15 goes on. As points is
  // never negative, a negative count stops here too, before the cast to size_t.
  if (half.count < points) {
    console::error(
        "ΔΔ计算本链节点曲线loc: the %s count %d is smaller than the %lld frames of the "
        "counted chain; the %s curve is not sampled\n",
        half.name, half.count, static_cast<long long>(points), half.name);
    return;
  }
  // Room for the closing key is reserved along with the frames, so a lack of memory shows before
  // sampling and the push_back below has its storage ready.
  if (!half.curve.resize(static_cast<std::size_t>(half.count)) ||
      !half.curve.reserve(half.curve.size() + 1)) {
    console::error("ΔΔ计算本链节点曲线loc: no memory for a %s curve of %d points\n", half.name,
                   half.count);
    return;
  }
  sample_chain_curve(half.keys, half.times, limit, half.curve);
  const 卍Vector last = half.keys.data()[key_count - 1];
  half.curve.push_back(last);
  // The label is CLIB's own text, so it is printed in the console's code page.
  ΔΔ打印vLIB(console::literal(half.last_key_label).c_str(), last);

  for (std::size_t i = 0; i < key_count; ++i) half.keys.data()[i].copy_to(half.keys_out + 3 * i);
  store_moments(node, half);
  store_points(node, half);
}

}  // namespace
}  // namespace clib::nodes

extern "C" {

CLIB_EXPORT void ΔΔ计算本链节点曲线loc(bNode* node, int location_count, int rotation_count,
                                       float* location_keys, float* location_curve,
                                       float* rotation_keys, float* rotation_curve) {
  // Read outside the lambda, because inside it __func__ would name the lambda's call operator
  // instead of the export.
  const char* export_name = __func__;
  clib::guarded(export_name, [&] {
    using clib::nodes::Half;
    if (!clib::all_present(export_name, {{node, "node"},
                                         {location_keys, "location keys"},
                                         {location_curve, "location curve"},
                                         {rotation_keys, "rotation keys"},
                                         {rotation_curve, "rotation curve"}}))
      return;
    // The initializers follow the field order of Half; several neighbours share a type, so a
    // swapped pair would still compile.
    clib::nodes::sample_half(
        node, Half{Vv关键loc.v, Vi节点时间loc.v, Vi开始时刻loc.v, Vv曲线loc.v, location_count,
                   location_keys, location_curve, "maxV  L=  %d     %d    \n",
                   "最后一个 LOC=", "  Liξ时刻 L= %d   \n", L"cp缓存时刻索loc", L"cp缓存曲线loc",
                   L"fvp3缓存loc", "没有  fvp3缓存loc 属性  %d   i=%d    \n", false, "location"});
    // Runs even when the location half returned early, since each half checks its own keys and
    // count.
    clib::nodes::sample_half(
        node,
        Half{Vv关键euler.v, Vi节点时间euler.v, Vi开始时刻euler.v, Vv曲线euler.v, rotation_count,
             rotation_keys, rotation_curve, "R maxV E=  %d     %d    \n",
             "最后一个 ROT=", "  Liξ时刻 E= %d   \n", L"cp缓存时刻索euler", L"cp缓存曲线euler",
             L"fvp3缓存euler", "没有  fvp3缓存euler 属性  %d   i=%d    \n", true, "rotation"});
  });
}

}  // extern "C"
