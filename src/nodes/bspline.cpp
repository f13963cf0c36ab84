#include "nodes/bspline.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <utility>

#include "frame/arguments.h"
#include "frame/console.h"
#include "frame/export.h"
#include "frame/guard.h"
#include "nodes/bspline_basis.h"

namespace clib::nodes {
namespace {

// The control points K(0) .. K(M - 1) as the unknowns of one augmented system: M rows, M
// coefficient columns, then the right-hand sides of x, y and z. Solving x, y and z side by
// side gives each coordinate exactly the arithmetic it would get in a system of its own: the
// pivots and row factors come from the coefficient columns alone.
class ControlSystem {
 public:
  explicit ControlSystem(std::size_t unknowns) : rows_(unknowns), width_(unknowns + 3) {
    std::size_t cells = 0;
    if (!__builtin_mul_overflow(rows_, width_, &cells) && cells <= SIZE_MAX / sizeof(float)) {
      cells_.reset(static_cast<float*>(std::calloc(cells, sizeof(float))));
    }
  }

  bool allocated() const { return cells_ != nullptr; }
  float& at(std::size_t row, std::size_t column) { return cells_.get()[row * width_ + column]; }
  float* row(std::size_t r) { return cells_.get() + r * width_; }

  void set_right_side(std::size_t r, float x, float y, float z) {
    at(r, rows_) = x, at(r, rows_ + 1) = y, at(r, rows_ + 2) = z;
  }
  卍Vector control_point(std::size_t i) {
    return {at(i, rows_), at(i, rows_ + 1), at(i, rows_ + 2)};
  }

  // Gauss-Jordan elimination with partial pivoting (the first of equal largest entries),
  // eliminating every other row, above and below, over the full width. No pivot is tested
  // for zero: the rows the path builds always make a solvable system.
  void solve() {
    for (std::size_t l = 0; l < rows_; ++l) {
      std::size_t pivot = l;
      float largest = std::fabs(at(l, l));
      for (std::size_t r = l + 1; r < rows_; ++r) {
        float candidate = std::fabs(at(r, l));
        if (candidate > largest) largest = candidate, pivot = r;
      }
      if (pivot != l) {
        for (std::size_t c = 0; c < width_; ++c) std::swap(at(l, c), at(pivot, c));
      }
      float* pivot_row = row(l);
      float divisor = pivot_row[l];
      for (std::size_t c = l; c < width_; ++c) pivot_row[c] /= divisor;
      for (std::size_t r = 0; r < rows_; ++r) {
        if (r == l) continue;
        float* target = row(r);
        float factor = -target[l];
        for (std::size_t c = 0; c < width_; ++c) target[c] += factor * pivot_row[c];
      }
    }
  }

 private:
  struct FreeCells {
    void operator()(float* p) const { std::free(p); }
  };
  std::size_t rows_;
  std::size_t width_;
  std::unique_ptr<float, FreeCells> cells_;
};

// Rows of the system for keys P(0) .. P(a - 1): the interpolation data is Q[0] = P(0) and
// Q[i] = P(i - 1), so the first key stands twice; with M = a + 3 unknowns, row j = 2 .. M - 3
// makes the spline's value at the start of segment j - 2 equal Q[j - 1], and the two rows at
// each end fix the curve's ends on the first and last key.
void build_rows(ControlSystem& system, std::size_t a, const 卍Vector* keys) {
  const std::size_t m = a + 3;
  const 卍Vector& first = keys[0];
  const 卍Vector& last = keys[a - 1];

  system.at(0, 0) = -0.5f, system.at(0, 2) = 1.5f;
  system.set_right_side(0, first.x, first.y, first.z);

  system.at(1, 1) = kTwoThirds, system.at(1, 2) = kTwoThirds;
  system.set_right_side(1, first.x + first.x * kThird, first.y + first.y * kThird,
                        first.z + first.z * kThird);

  for (std::size_t j = 2; j <= m - 3; ++j) {
    system.at(j, j - 1) = kSixth, system.at(j, j) = kTwoThirds, system.at(j, j + 1) = kSixth;
    const 卍Vector& q = keys[j - 2];
    system.set_right_side(j, q.x, q.y, q.z);
  }

  system.at(m - 2, m - 3) = kTwoNinths, system.at(m - 2, m - 2) = kTwoThirds;
  system.set_right_side(m - 2, less_a_ninth(last.x), less_a_ninth(last.y), less_a_ninth(last.z));

  system.at(m - 1, m - 3) = -0.5f, system.at(m - 1, m - 1) = 1.5f;
  system.set_right_side(m - 1, last.x, last.y, last.z);
}

}  // namespace

void sample_bspline(int key_count, int limit, const Vv& keys, const Vi& times, Vv& out) {
  if (static_cast<long long>(key_count) + 1 > limit || key_count < 2) return;
  const auto a = static_cast<std::size_t>(key_count);
  if (!keys.holds(a) || !times.holds(a - 1)) return;

  trace_large_y(a, keys.data());
  ControlSystem system(a + 3);
  if (!system.allocated()) return;
  build_rows(system, a, keys.data());
  system.solve();

  sample_segments(
      a, static_cast<std::size_t>(limit), times.data(),
      [&system](std::size_t i) { return system.control_point(i); }, out);
}

}  // namespace clib::nodes

extern "C" {

CLIB_EXPORT void ΔΔB3Line(int key_count, int limit, const Vv* keys, const Vi* times, Vv* out) {
  clib::guarded(__func__, [&] {
    if (!clib::all_present("ΔΔB3Line", {{keys, "keys"}, {times, "times"}, {out, "out"}})) return;
    clib::nodes::sample_bspline(key_count, limit, *keys, *times, *out);
  });
}

}  // extern "C"
