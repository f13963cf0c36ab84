#include "nodes/interpolation_fixture.h"

#include "nodes/interpolation.h"
#include "support/property_builder.h"

namespace clib::test {

std::vector<float> run_channel(Object* object, const ChannelArgs& args) {
  std::vector<float> result(4, -99.0f);
  ΔΔPSR插值(nullptr, args.location_segment, args.rotation_segment, args.node, object, args.frame,
            args.total, args.start_frame, args.four, args.hold, args.cache, args.start.data(),
            args.end.data(), args.exponent, nullptr, args.kind, result.data());
  return result;
}

namespace {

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

void add_caches(bNode* node, const CacheSpec& spec) {
  IDProperty* group = node_properties(*node);
  if (spec.location_index) add_member(group, moments("cp缓存时刻索loc", spec.location_moments));
  if (spec.location_points)
    add_member(group, points("cp缓存曲线loc", "fvp3缓存loc", spec.location_curve));
  if (spec.rotation_index) add_member(group, moments("cp缓存时刻索euler", spec.rotation_moments));
  if (spec.rotation_points)
    add_member(group, points("cp缓存曲线euler", "fvp3缓存euler", spec.rotation_curve));
}

std::vector<Float3> ramp(int count) {
  std::vector<Float3> curve;
  for (int p = 0; p < count; ++p) {
    const float x = static_cast<float>(p);
    curve.push_back({x, 10 * x, 100 * x});
  }
  return curve;
}

Rows rows_of(const float (&matrix)[4][4]) {
  Rows rows;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) rows[i][j] = matrix[i][j];
  return rows;
}

Matrix4 translation(float x, float y, float z) {
  Matrix4 m = kIdentity;
  m[3] = {x, y, z, 1};
  return m;
}

}  // namespace clib::test
