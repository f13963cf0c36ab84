// Pieces both solvers of the cubic path share: the rows' constants, the trace of large keys
// and the uniform cubic B-spline basis that samples a segment from four control points.
#pragma once

#include <cstddef>

#include "math/vector.h"

namespace clib::nodes {

inline constexpr float kSixth = 1.0f / 6.0f;
inline constexpr float kTwoThirds = 2.0f / 3.0f;
inline constexpr float kThird = 1.0f / 3.0f;
inline constexpr float kTwoNinths = 2.0f / 9.0f;
inline constexpr double kNinth = 1.0 / 9.0;

// The right-hand side of the row next to the last: the last key less a ninth of itself,
// the ninth taken in double precision.
inline float less_a_ninth(float v) {
  return static_cast<float>(static_cast<double>(v) - static_cast<double>(v) * kNinth);
}

// "大于y=  %f    \n" for every key whose y exceeds 100000.
void trace_large_y(std::size_t key_count, const 卍Vector* keys);

// The point at t in [0, 1) of the segment with control points k0 .. k3, in single precision.
卍Vector spline_point(float t, const 卍Vector& k0, const 卍Vector& k1, const 卍Vector& k2,
                      const 卍Vector& k3);

// Samples every segment of the path with its control points (control(i) is K(i), i = 0 ..
// key_count + 2) into out from element 0, at most limit samples, stopping at out's end.
template <class Control, class Out>
void sample_segments(std::size_t key_count, std::size_t limit, const int* times, Control control,
                     Out& out) {
  std::size_t j = 0;
  for (std::size_t k = 0; k + 1 < key_count; ++k) {
    const int n = times[k];
    const 卍Vector k0 = control(k + 1), k1 = control(k + 2), k2 = control(k + 3),
                   k3 = control(k + 4);
    for (int s = 0; s < n; ++s) {
      auto t = static_cast<float>(static_cast<double>(s) / static_cast<double>(n));
      卍Vector point = spline_point(t, k0, k1, k2, k3);
      if (j >= limit) return;
      out[j] = point;  // past the end of out: reported, and nothing is written
      if (j >= out.size()) return;
      ++j;
    }
  }
}

}  // namespace clib::nodes
