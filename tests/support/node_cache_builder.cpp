/*
 * Writes cached paths into a node's property group as collections, one element per moment or per
 * point. Location and rotation share the same two helpers and differ only in the names and the
 * lists they pass.
 */
#include "support/node_cache_builder.h"

#include "support/property_builder.h"

namespace clib::test {

namespace {

// Element i stores values[i] and not i: the moments {0, 10} give two elements whose idx is 0 and
// 10.
IDProperty* moments(const char* name, const std::vector<int>& values) {
  return new_group_collection(name, static_cast<int>(values.size()), [&](int i) {
    return std::vector<IDProperty*>{new_int("idx", values[i])};
  });
}

IDProperty* points(const char* name, const char* member, const std::vector<Float3>& values) {
  return new_group_collection(name, static_cast<int>(values.size()), [&](int i) {
    return std::vector<IDProperty*>{
        new_float_array(member, {values[i][0], values[i][1], values[i][2]})};
  });
}

}  // namespace

void add_node_caches(bNode* node, const NodeCacheSpec& recipe) {
  IDProperty* group = node_properties(*node);
  // The flag alone decides presence; an empty list with the flag set still requests a collection,
  // with zero elements.
  if (recipe.location_index) add_member(group, moments("cp缓存时刻索loc", recipe.location_moments));
  if (recipe.location_points)
    add_member(group, points("cp缓存曲线loc", "fvp3缓存loc", recipe.location_curve));
  if (recipe.rotation_index)
    add_member(group, moments("cp缓存时刻索euler", recipe.rotation_moments));
  if (recipe.rotation_points)
    add_member(group, points("cp缓存曲线euler", "fvp3缓存euler", recipe.rotation_curve));
}

// A count of 3 gives (0, 0, 0), (1, 10, 100) and (2, 20, 200), so from point 1 on swapped axes
// show up.
std::vector<Float3> ramp_curve(int count) {
  std::vector<Float3> curve;
  for (int p = 0; p < count; ++p) {
    const float x = static_cast<float>(p);
    curve.push_back({x, 10 * x, 100 * x});
  }
  return curve;
}

}  // namespace clib::test
