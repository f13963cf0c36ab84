// The face-frame placement written out step by step as a reference for the library's: every
// spline point measured for every face with the exhaustive three-nearest search. Two variants:
// the procedure as first described (spline points carried once more by the base object's
// matrix, the frame's third axis the face normal as collected) and the one CLIB builds (world
// spline points compared with world centres, the frame built on the unit normal, faces
// without a usable frame skipped).
#pragma once

#include <string>
#include <vector>

#include "frame/host.h"

namespace clib::test {

struct FaceFrameOutputs {
  std::vector<float> vertices, directions, normals;
  std::vector<int> polygons;
  bool result = false;
  std::string out;  // console output (library runs only)
};

// Arrays sized for the base and template as the add-on sizes them, filled with a sentinel.
FaceFrameOutputs sentinel_outputs(const Object* base, const Object* template_object);

inline constexpr float kSentinel = -7.25f;
inline constexpr int kSentinelIndex = -77;

enum class Variant { as_first_described, as_built };

FaceFrameOutputs reference_face_frames(const Object* base, const Object* template_object,
                                       float scale, const Object* curve, int key_index,
                                       Variant variant);

}  // namespace clib::test
