// The control points of the cubic path from the band of its system. Rows 1 .. M - 2 hold
// K(1) .. K(M - 2) alone and form a tridiagonal system (diagonally dominant, so solved
// without pivoting); row M - 1 then gives K(M - 1) from K(M - 3). Row 0 only fixes K(0),
// which no sample uses.
#include <cstddef>
#include <vector>

#include "nodes/bspline.h"
#include "nodes/bspline_basis.h"

namespace clib::nodes {
namespace {

struct Point3 {
  double x, y, z;
};

Point3 operator-(const Point3& a, const Point3& b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}
Point3 operator*(double s, const Point3& p) {
  return {s * p.x, s * p.y, s * p.z};
}

Point3 widen(const 卍Vector& v) {
  return {v.x, v.y, v.z};
}
Point3 widen(float x, float y, float z) {
  return {x, y, z};
}
卍Vector narrow(const Point3& p) {
  return {static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z)};
}

// K(0) .. K(a + 2) for keys P(0) .. P(a - 1), K(0) left at zero.
std::vector<卍Vector> banded_control_points(std::size_t a, const 卍Vector* keys) {
  const std::size_t m = a + 3;
  const std::size_t unknowns = m - 2;  // K(1) .. K(M - 2), row i + 1 for K(i + 1)
  const 卍Vector& first = keys[0];
  const 卍Vector& last = keys[a - 1];

  // Row i of the band: lower * K(i) + diagonal * K(i + 1) + upper * K(i + 2) = right.
  auto lower = [&](std::size_t i) -> double {
    return i == 0 ? 0.0 : (i + 1 == unknowns ? kTwoNinths : kSixth);
  };
  auto upper = [&](std::size_t i) -> double {
    return i == 0 ? kTwoThirds : (i + 1 == unknowns ? 0.0 : kSixth);
  };
  auto right = [&](std::size_t i) -> Point3 {
    if (i == 0) {
      return widen(first.x + first.x * kThird, first.y + first.y * kThird,
                   first.z + first.z * kThird);
    }
    if (i + 1 == unknowns)
      return widen(less_a_ninth(last.x), less_a_ninth(last.y), less_a_ninth(last.z));
    return widen(keys[i - 1]);
  };
  const double diagonal = kTwoThirds;

  // Forward sweep, then back substitution (the Thomas algorithm).
  std::vector<double> upper_scaled(unknowns);
  std::vector<Point3> solution(unknowns);
  upper_scaled[0] = upper(0) / diagonal;
  solution[0] = (1.0 / diagonal) * right(0);
  for (std::size_t i = 1; i < unknowns; ++i) {
    const double pivot = diagonal - lower(i) * upper_scaled[i - 1];
    upper_scaled[i] = upper(i) / pivot;
    solution[i] = (1.0 / pivot) * (right(i) - lower(i) * solution[i - 1]);
  }
  for (std::size_t i = unknowns - 1; i-- > 0;) {
    solution[i] = solution[i] - upper_scaled[i] * solution[i + 1];
  }

  std::vector<卍Vector> control(m);
  for (std::size_t i = 0; i < unknowns; ++i) control[i + 1] = narrow(solution[i]);
  // Row M - 1: -0.5 K(M - 3) + 1.5 K(M - 1) = L.
  const Point3 before = solution[m - 4];
  control[m - 1] = narrow({(last.x + 0.5 * before.x) / 1.5, (last.y + 0.5 * before.y) / 1.5,
                           (last.z + 0.5 * before.z) / 1.5});
  return control;
}

}  // namespace

void sample_bspline_banded(int key_count, int limit, const Vv& keys, const Vi& times, Vv& out) {
  if (static_cast<long long>(key_count) + 1 > limit || key_count < 2) return;
  const auto a = static_cast<std::size_t>(key_count);
  if (!keys.holds(a) || !times.holds(a - 1)) return;

  trace_large_y(a, keys.data());
  const std::vector<卍Vector> control = banded_control_points(a, keys.data());
  sample_segments(
      a, static_cast<std::size_t>(limit), times.data(),
      [&control](std::size_t i) { return control[i]; }, out);
}

}  // namespace clib::nodes
