/*
 * Moves a key block's points between two shapes stored in custom properties. The exported entry
 * checks its arguments, walks the property groups down to both shapes, turns the frame into a
 * clamped elapsed count and passes everything to blend_shapes. That function works on the points
 * all sides hold and writes straight into the key block's float buffer. It computes from the
 * recorded shapes, not from the block's current values, so rounding errors do not build up from
 * frame to frame.
 */
#include "nodes/shape_key_blend.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <optional>
#include <string>

#include "frame/arguments.h"
#include "frame/console.h"
#include "frame/guard.h"
#include "nodes/ease.h"
#include "prop/idproperty.h"
#include "shapekey/key_blocks.h"

namespace clib::nodes {

namespace {

// The member of a group record, or null (also when group is not a group).
IDProperty* group_member(const IDProperty* group, const char* name) {
  // Accepting null lets lookups be chained, with one check at the end of the chain.
  if (group == nullptr || group->type != IDP_GROUP) return nullptr;
  return idp_find_member(*group, name);
}

// The three doubles of a recorded point, or null when the element holds something else.
const double* recorded_point(const IDProperty& element) {
  if (element.type != IDP_ARRAY || element.subtype != IDP_DOUBLE || element.len < 3) return nullptr;
  return static_cast<const double*>(element.data.pointer);
}

}  // namespace

void blend_shapes(const char* export_name, int count, int e, int total, int exponent,
                  const IDProperty& from, const IDProperty& to, KeyBlock& block, int stride) {
  const int held = std::min({from.len, to.len, block.totelem});
  // With count 10 and lengths 8, 9 and 12, held and blended are both 8; a negative count gives 0
  // and still reports the mismatch.
  const int blended = std::max(0, std::min(count, held));
  if (count != from.len || count != to.len || count != block.totelem) {
    console::error(
        "%s: %d points asked, the shapes hold %d and %d, the key block %d; blending %d points\n",
        console::literal(export_name).c_str(), count, from.len, to.len, block.totelem, blended);
  }
  const auto* a_points = static_cast<const IDProperty*>(from.data.pointer);
  const auto* b_points = static_cast<const IDProperty*>(to.data.pointer);
  auto* data = static_cast<float*>(block.data);
  if (blended > 0 && (a_points == nullptr || b_points == nullptr || data == nullptr)) return;

  const bool odd = total % 2 != 0;
  int malformed = 0;
  for (int i = 0; i < blended; ++i) {
    const double* a = recorded_point(a_points[i]);
    const double* b = recorded_point(b_points[i]);
    if (a == nullptr || b == nullptr) {
      ++malformed;
      continue;
    }
    const float difference[3] = {static_cast<float>(b[0] - a[0]), static_cast<float>(b[1] - a[1]),
                                 static_cast<float>(b[2] - a[2])};
    float eased[3];
    ease_in_out_delta(difference, e, total, odd, false, exponent, eased);
    // Widened before the multiplication so that a large index cannot overflow int. With stride 4,
    // point 2 starts at float 8 and float 11 is untouched.
    float* point = data + static_cast<std::ptrdiff_t>(stride) * i;
    for (int j = 0; j < 3; ++j) point[j] = static_cast<float>(static_cast<double>(eased[j]) + a[j]);
  }
  if (malformed > 0) {
    console::error("%s: %d recorded points are not arrays of 3 doubles and were left as they are\n",
                   console::literal(export_name).c_str(), malformed);
  }
}

}  // namespace clib::nodes

extern "C" {

CLIB_EXPORT void ΔΔShapeKey插值(int count, int frame, int total, int start_frame, int exponent,
                                bool skip, const wchar_t* from, const wchar_t* to, Object* object) {
  // Taken outside the lambda, because inside it __func__ would name the lambda's operator()
  // instead.
  const char* export_name = __func__;
  clib::guarded(export_name, [&] {
    using namespace clib;
    if (skip) return;
    if (!all_present(export_name, {{object, "object"}, {from, "from"}, {to, "to"}})) return;
    const bool curve = object->type == host::kObjectCurve;
    if (!curve && object->type != host::kObjectMesh) return;
    const int stride = curve ? 4 : 3;

    IDProperty* recorded = nodes::group_member(object->id.properties, "SHAPEKEY");
    IDProperty* shapes = nodes::group_member(recorded, curve ? "CURVE" : "MESH");
    if (shapes == nullptr) return;
    std::optional<std::string> from8 = idp_name_from_wide(from);
    std::optional<std::string> to8 = idp_name_from_wide(to);
    if (!from8 || !to8) return;
    IDProperty* a = nodes::group_member(shapes, from8->c_str());
    IDProperty* b = nodes::group_member(shapes, to8->c_str());
    if (a == nullptr || b == nullptr) return;

    // Subtracted in 64 bits because the int difference can overflow: frame 2147483647 with
    // start_frame -1 gives 2147483648, which the clamp brings back to INT_MAX.
    const std::int64_t elapsed = std::int64_t{frame} - start_frame;
    const int e = static_cast<int>(std::clamp<std::int64_t>(elapsed, INT_MIN, INT_MAX));
    KeyBlock* block = shapekey::key_block(object, 1);
    if (block == nullptr) return;
    // blend_shapes casts both data pointers to IDProperty arrays without checking the type, so
    // other types must be stopped here.
    if (a->type != IDP_IDPARRAY || b->type != IDP_IDPARRAY) {
      console::error("%s: the recorded shapes are not arrays of points\n",
                     console::literal(export_name).c_str());
      return;
    }
    nodes::blend_shapes(export_name, count, e, total, exponent, *a, *b, *block, stride);
  });
}

}  // extern "C"
