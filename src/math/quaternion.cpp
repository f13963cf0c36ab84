#include "math/quaternion.h"

#include <cmath>

#include "frame/console.h"
#include "frame/guard.h"
#include "math/exports.h"
#include "math/matrix.h"

namespace clib {

float quat_dot(const float a[4], const float b[4]) {
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2] + a[3] * b[3];
}

float quat_normalize(float q[4]) {
  float length = std::sqrt(quat_dot(q, q));
  if (length != 0.0f) {
    float inverse = 1.0f / length;
    for (int i = 0; i < 4; ++i) q[i] *= inverse;
  } else {
    q[0] = 0.0f, q[1] = 1.0f, q[2] = 0.0f, q[3] = 0.0f;
  }
  return length;
}

void quat_from_rotation(const float matrix[3][3], float q[4]) {
  float r[3][3];
  for (int i = 0; i < 3; ++i) 卍Vector(matrix[i]).unit_or_zero().copy_to(r[i]);

  // Four times the square of each component, read off the diagonal. The branch of the largest
  // one divides by twice its root, never by a tiny number: a half turn whose diagonal carries
  // rounding would otherwise pass the trace test with a w made of that rounding alone. Every
  // branch keeps the trace branch's signs (w x = (m12 - m21) / 4 and so on), so that a
  // rotation never turns the other way because of the branch it took.
  const float four_w = 1.0f + r[0][0] + r[1][1] + r[2][2];
  const float four_x = 1.0f + r[0][0] - r[1][1] - r[2][2];
  const float four_y = 1.0f + r[1][1] - r[0][0] - r[2][2];
  const float four_z = 1.0f + r[2][2] - r[0][0] - r[1][1];
  // The four add up to 4, so the largest is at least 1. The trace branch is kept wherever its
  // divisor 4|w| is at least 2 (four_w >= 1), so that turns up to a third of a full turn keep
  // its results bit for bit; below that the largest of the four chooses.
  if (four_w >= 1.0f || (four_w >= four_x && four_w >= four_y && four_w >= four_z)) {
    double s = std::sqrt(0.25 * static_cast<double>(four_w));
    q[0] = static_cast<float>(s);
    s = 1.0 / (4.0 * s);
    q[1] = static_cast<float>((r[1][2] - r[2][1]) * s);
    q[2] = static_cast<float>((r[2][0] - r[0][2]) * s);
    q[3] = static_cast<float>((r[0][1] - r[1][0]) * s);
  } else if (four_x >= four_y && four_x >= four_z) {
    double s = 2.0f * std::sqrt(four_x);
    q[1] = static_cast<float>(0.25 * s);
    s = 1.0 / s;
    q[0] = static_cast<float>((r[1][2] - r[2][1]) * s);
    q[2] = static_cast<float>((r[1][0] + r[0][1]) * s);
    q[3] = static_cast<float>((r[2][0] + r[0][2]) * s);
  } else if (four_y >= four_z) {
    double s = 2.0f * std::sqrt(four_y);
    q[2] = static_cast<float>(0.25 * s);
    s = 1.0 / s;
    q[0] = static_cast<float>((r[2][0] - r[0][2]) * s);
    q[1] = static_cast<float>((r[1][0] + r[0][1]) * s);
    q[3] = static_cast<float>((r[2][1] + r[1][2]) * s);
  } else {
    double s = 2.0f * std::sqrt(four_z);
    q[3] = static_cast<float>(0.25 * s);
    s = 1.0 / s;
    q[0] = static_cast<float>((r[0][1] - r[1][0]) * s);
    q[1] = static_cast<float>((r[2][0] + r[0][2]) * s);
    q[2] = static_cast<float>((r[2][1] + r[1][2]) * s);
  }
  quat_normalize(q);
}

void rotation_from_quat(const float q[4], float matrix[3][3]) {
  constexpr double sqrt2 = 1.4142135623730951;
  double a = sqrt2 * q[0], b = sqrt2 * q[1], c = sqrt2 * q[2], d = sqrt2 * q[3];
  matrix[0][0] = static_cast<float>(1.0 - c * c - d * d);
  matrix[0][1] = static_cast<float>(a * d + b * c);
  matrix[0][2] = static_cast<float>(b * d - a * c);
  matrix[1][0] = static_cast<float>(b * c - a * d);
  matrix[1][1] = static_cast<float>(1.0 - b * b - d * d);
  matrix[1][2] = static_cast<float>(a * b + c * d);
  matrix[2][0] = static_cast<float>(a * c + b * d);
  matrix[2][1] = static_cast<float>(c * d - a * b);
  matrix[2][2] = static_cast<float>(1.0 - b * b - c * c);
}

void rotation_from_quat_checked(const float q[4], float matrix[3][3]) {
  float size = quat_dot(q, q);
  if (size != 0.0f && !(std::fabs(size - 1.0f) < 0.0001f)) {
    console::error(
        "Warning! ΔΔ变f4_f33() called with non-normalized: size %.8f *** report a bug ***\n", size);
  }
  rotation_from_quat(q, matrix);
}

}  // namespace clib

extern "C" {

CLIB_EXPORT float fΔΔ四轴互相乘和f4一f4二(const float* a, const float* b) {
  return clib::guarded(__func__, 0.0f, [&]() -> float { return clib::quat_dot(a, b); });
}

CLIB_EXPORT void ΔΔ积各轴f一给f4二(float s, float* q) {
  clib::guarded(__func__, [&] {
    for (int i = 0; i < 4; ++i) q[i] *= s;
  });
}

CLIB_EXPORT float normalize_q(float* q) {
  return clib::guarded(__func__, -1.0f, [&]() -> float { return clib::quat_normalize(q); });
}

CLIB_EXPORT void ΔΔ变f33一为f4二向(const float* matrix, float* q) {
  clib::guarded(__func__, [&] { clib::quat_from_rotation(as_f33(matrix), q); });
}

CLIB_EXPORT void ΔΔ变f44一为f4二向(const float* matrix, float* q) {
  clib::guarded(__func__, [&] {
    m3 rotation = m3::from_f44(as_f44(matrix));
    clib::quat_from_rotation(rotation.v, q);
  });
}

CLIB_EXPORT void ΔΔ变f4_f33(const float* q, float* matrix) {
  clib::guarded(__func__, [&] { clib::rotation_from_quat_checked(q, as_f33(matrix)); });
}

CLIB_EXPORT void ΔΔ转f4_f33(const float* q, float* matrix) {
  clib::guarded(__func__, [&] { clib::rotation_from_quat(q, as_f33(matrix)); });
}

}  // extern "C"
