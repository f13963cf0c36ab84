// Arithmetic on the caller's f3 arrays, in single precision unless noted. The output may be
// one of the inputs.
#include <cmath>

#include "frame/guard.h"
#include "math/exports.h"
#include "math/vector.h"

namespace {

float distance(const float* a, const float* b) {
  float dx = a[0] - b[0], dy = a[1] - b[1], dz = a[2] - b[2];
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

}  // namespace

extern "C" {

CLIB_EXPORT void f3一f3_f3(const float* a, const float* b, float* out) {
  clib::guarded(__func__, [&] {
    for (int i = 0; i < 3; ++i) out[i] = a[i] - b[i];
  });
}

// The difference of two double points, taken in double and then stored as floats.
CLIB_EXPORT void d3一d3_f3(const double* a, const double* b, float* out) {
  clib::guarded(__func__, [&] {
    for (int i = 0; i < 3; ++i) out[i] = static_cast<float>(a[i] - b[i]);
  });
}

CLIB_EXPORT void f3十f3_f3(const float* a, const float* b, float* out) {
  clib::guarded(__func__, [&] {
    for (int i = 0; i < 3; ++i) out[i] = a[i] + b[i];
  });
}

// The midpoint.
CLIB_EXPORT void f3十f3Ξ2_f3(const float* a, const float* b, float* out) {
  clib::guarded(__func__, [&] {
    for (int i = 0; i < 3; ++i) out[i] = 0.5f * (a[i] + b[i]);
  });
}

CLIB_EXPORT void fΧf3_(float s, float* a) {
  clib::guarded(__func__, [&] {
    for (int i = 0; i < 3; ++i) a[i] *= s;
  });
}

CLIB_EXPORT void f3Γf3_f3(const float* a, const float* b, float* out) {
  clib::guarded(__func__, [&] { 卍Vector(a).cross(卍Vector(b)).copy_to(out); });
}

CLIB_EXPORT float f__f3乛f3(const float* a, const float* b) {
  return clib::guarded(__func__, -1.0f, [&]() -> float { return distance(a, b); });
}

CLIB_EXPORT float fΔΔ求两点对角线长(const float* a, const float* b) {
  return clib::guarded(__func__, -1.0f, [&]() -> float { return distance(a, b); });
}

}  // extern "C"
