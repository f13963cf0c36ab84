#include "math/inverse.h"

#include <cmath>
#include <cstring>
#include <utility>

#include "frame/guard.h"
#include "math/exports.h"
#include "math/matrix.h"

namespace clib {

bool invert_f44(const float source[4][4], float out[4][4]) {
  // Worked on copies, so that out may be source itself.
  float t[4][4];
  float r[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
  std::memcpy(t, source, sizeof t);
  bool invertible = true;
  for (int i = 0; i < 4; ++i) {
    // The first row holding the largest magnitude in column i becomes the pivot row.
    float largest = std::fabs(t[i][i]);
    int pivot_row = i;
    for (int j = i + 1; j < 4; ++j) {
      if (std::fabs(t[j][i]) > largest) {
        largest = std::fabs(t[j][i]);
        pivot_row = j;
      }
    }
    if (pivot_row != i) {
      std::swap(t[i], t[pivot_row]);
      std::swap(r[i], r[pivot_row]);
    }

    double pivot = t[i][i];
    if (pivot == 0.0) {
      invertible = false;
      break;
    }
    for (int k = 0; k < 4; ++k) {
      t[i][k] = static_cast<float>(t[i][k] / pivot);
      r[i][k] = static_cast<float>(r[i][k] / pivot);
    }

    for (int j = 0; j < 4; ++j) {
      if (j == i) continue;
      double factor = t[j][i];
      for (int k = 0; k < 4; ++k) {
        t[j][k] -= static_cast<float>(t[i][k] * factor);
        r[j][k] -= static_cast<float>(r[i][k] * factor);
      }
    }
  }
  std::memcpy(out, r, sizeof r);
  return invertible;
}

}  // namespace clib

extern "C" {

// 1 with out the inverse of matrix; 0 when matrix is singular.
CLIB_EXPORT int ΔΔ反转f44一为f44二(const float* matrix, float* out) {
  return clib::guarded(
      __func__, 0, [&]() -> int { return clib::invert_f44(as_f44(matrix), as_f44(out)) ? 1 : 0; });
}

}  // extern "C"
