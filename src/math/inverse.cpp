#include "math/inverse.h"

#include <cmath>
#include <utility>

#include "math/exports.h"
#include "math/matrix.h"

namespace clib {

bool invert_f44(const float source[4][4], float out[4][4]) {
  float t[4][4];
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) t[i][j] = source[i][j];
  m().copy_to(out);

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
      std::swap(out[i], out[pivot_row]);
    }

    double pivot = t[i][i];
    if (pivot == 0.0) return false;
    for (int k = 0; k < 4; ++k) {
      t[i][k] = static_cast<float>(t[i][k] / pivot);
      out[i][k] = static_cast<float>(out[i][k] / pivot);
    }

    for (int j = 0; j < 4; ++j) {
      if (j == i) continue;
      double factor = t[j][i];
      for (int k = 0; k < 4; ++k) {
        t[j][k] -= static_cast<float>(t[i][k] * factor);
        out[j][k] -= static_cast<float>(out[i][k] * factor);
      }
    }
  }
  return true;
}

}  // namespace clib

extern "C" {

// 1 with out the inverse of matrix; 0 when matrix is singular.
CLIB_EXPORT int ΔΔ反转f44一为f44二(const float* matrix, float* out) {
  return clib::invert_f44(as_f44(matrix), as_f44(out)) ? 1 : 0;
}

}  // extern "C"
