/*
 * Implements the helpers shared by the interpolation tests: one call with named arguments, and
 * matrices in a form that can be compared and printed.
 */
#include "nodes/interpolation_fixture.h"

#include "nodes/interpolation.h"

namespace clib::test {

// Only the data pointers of start and end are passed on, so both need four floats when four is
// set.
std::vector<float> run_channel(Object* object, const ChannelArgs& args) {
  std::vector<float> result(4, -99.0f);
  ΔΔPSR插值(nullptr, args.location_segment, args.rotation_segment, args.node, object, args.frame,
            args.total, args.start_frame, args.four, args.hold, args.cache, args.start.data(),
            args.end.data(), args.exponent, nullptr, args.kind, result.data());
  return result;
}

Rows rows_of(const float (&matrix)[4][4]) {
  Rows rows;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) rows[i][j] = matrix[i][j];
  return rows;
}

Matrix4 translation(float x, float y, float z) {
  Matrix4 m = kIdentity;
  // Row 3 holds the translation, as in Blender's matrices.
  m[3] = {x, y, z, 1};
  return m;
}

}  // namespace clib::test
