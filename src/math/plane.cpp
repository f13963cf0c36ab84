#include "math/plane.h"

#include <cmath>

#include "frame/console.h"
#include "frame/guard.h"
#include "math/exports.h"

namespace clib {

namespace {

constexpr double pi = 3.141592653589793;
constexpr double two_pi = 6.283185307179586;
constexpr double four_pi = 12.566370614359172;

float plane_distance(const float* a, const float* b) {
  float dx = a[0] - b[0], dy = a[1] - b[1];
  return std::sqrt(dx * dx + dy * dy);
}

}  // namespace

float direction_angle(float x, float y) {
  float e = std::acos(x / std::sqrt(x * x + y * y));
  if (y >= 0.0f) return e;
  console::print("y<=0\n");
  return static_cast<float>(e + 2.0 * (pi - e));
}

}  // namespace clib

extern "C" {

CLIB_EXPORT float fΔΔ求两点UV长(const float* a, const float* b) {
  return clib::guarded(__func__, -1.0f, [&]() -> float { return clib::plane_distance(a, b); });
}

// The angle at p3 of the triangle p1 p2 p3, by the law of cosines.
CLIB_EXPORT float fΔΔ知三点求对角弧(const float* p1, const float* p2, const float* p3) {
  return clib::guarded(__func__, -1.0f, [&]() -> float {
    float c = clib::plane_distance(p1, p3);
    float f = clib::plane_distance(p2, p3);
    float l = clib::plane_distance(p1, p2);
    return std::acos((c * c + f * f - l * l) / (2.0f * c * f));
  });
}

// The circle through three points: out = (centre x, centre y, radius). False, with out
// untouched, when the points are collinear (reported on the console) or all share one y.
CLIB_EXPORT bool bΔΔ求圆心与半径坐标给f3四(const float* p1, const float* p2, const float* p3,
                                           float* out) {
  return clib::guarded(__func__, false, [&]() -> bool {
    float a = p1[0], d = p1[1], b = p2[0], e = p2[1], c = p3[0], f = p3[1];
    if (d == e && e == f) return false;

    float m = c * c + f * f - b * b - e * e;
    float o = 2.0f * (e - d);
    float r = b * b + e * e - a * a - d * d;
    float t = 2.0f * (f - e);
    float u = 2.0f * (c - b);
    float v = 2.0f * (b - a);
    float w = o * u - t * v;

    // Collinear points leave the system for the centre without a solution (w = 0). Where both
    // pairs have an inverse slope, slopes closer than 0.002 count as collinear too; on nearly
    // flat lines those slopes are so large that their rounding alone keeps them apart.
    bool collinear = w == 0.0f;
    if (d != e && e != f) {
      float h = (b - a) / (e - d);
      float g = (c - b) / (f - e);
      collinear = std::fabs(static_cast<double>(h - g)) < 0.002 || collinear;
    }
    if (collinear) {
      clib::console::print("三点不构成圆\n");
      return false;
    }

    float centre_x = (o * m - t * r) / w;
    float centre_y = (u * r - v * m) / w;
    float dx = centre_x - a, dy = centre_y - d;
    out[0] = centre_x;
    out[1] = centre_y;
    out[2] = std::sqrt(dx * dx + dy * dy);
    return true;
  });
}

// The direction angle of p seen from centre, plus or minus angle, brought into one turn.
CLIB_EXPORT float fΔΔ求加弧正真(const float* p, const float* centre, float angle, clib::Flag add) {
  return clib::guarded(__func__, -1.0f, [&]() -> float {
    float direction = clib::direction_angle(p[0] - centre[0], p[1] - centre[1]);
    float v = clib::is_set(add) ? direction + angle : direction - angle;
    float r = static_cast<float>(v > clib::four_pi ? v - clib::four_pi : v - clib::two_pi);
    if (r < 0.0f) r = static_cast<float>(r + clib::two_pi);
    return r;
  });
}

}  // extern "C"
