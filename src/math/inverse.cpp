#include "math/inverse.h"

#include <cmath>
#include <utility>

#include "math/exports.h"
#include "math/matrix.h"

namespace clib {

bool invert_f44(const float source[4][4], float out[4][4]) {
  m t = m::from_f44(source), r;
  bool invertible = true;
  for (int i = 0; i < 4 && invertible; ++i) {
    // The first row holding the largest magnitude in column i becomes the pivot row.
    float largest = std::fabs(t.v[i][i]);
    int pivot_row = i;
    for (int j = i + 1; j < 4; ++j) {
      if (std::fabs(t.v[j][i]) > largest) {
        largest = std::fabs(t.v[j][i]);
        pivot_row = j;
      }
    }
    if (pivot_row != i) {
      std::swap(t.v[i], t.v[pivot_row]);
      std::swap(r.v[i], r.v[pivot_row]);
    }

    double pivot = t.v[i][i];
    invertible = pivot != 0.0;
    if (!invertible) break;
    for (int k = 0; k < 4; ++k) {
      t.v[i][k] = static_cast<float>(t.v[i][k] / pivot);
      r.v[i][k] = static_cast<float>(r.v[i][k] / pivot);
    }

    for (int j = 0; j < 4; ++j) {
      if (j == i) continue;
      double factor = t.v[j][i];
      for (int k = 0; k < 4; ++k) {
        t.v[j][k] -= static_cast<float>(t.v[i][k] * factor);
        r.v[j][k] -= static_cast<float>(r.v[i][k] * factor);
      }
    }
  }
  r.copy_to(out);
  return invertible;
}

}  // namespace clib

extern "C" {

// 1 with out the inverse of matrix; 0 when matrix is singular.
CLIB_EXPORT int ΔΔ反转f44一为f44二(const float* matrix, float* out) {
  return clib::invert_f44(as_f44(matrix), as_f44(out)) ? 1 : 0;
}

}  // extern "C"
