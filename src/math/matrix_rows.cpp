// Exports that work on the axis rows of the caller's matrices.
#include <cmath>

#include "frame/guard.h"
#include "math/exports.h"
#include "math/matrix.h"

extern "C" {

// Each row made unit length; a zero row stays zero.
CLIB_EXPORT void normalize_f33(float* matrix) {
  clib::guarded(__func__, [&] {
    float(*rows)[3] = as_f33(matrix);
    for (int i = 0; i < 3; ++i) 卍Vector(rows[i]).unit_or_zero().copy_to(rows[i]);
  });
}

// The scale held in the three axis rows: the length of each.
CLIB_EXPORT void ΔΔ开方三轴互乘和f44一给f3二(const float* matrix, float* out) {
  clib::guarded(__func__, [&] {
    const float(*rows)[4] = as_f44(matrix);
    for (int i = 0; i < 3; ++i)
      out[i] =
          std::sqrt(rows[i][0] * rows[i][0] + rows[i][1] * rows[i][1] + rows[i][2] * rows[i][2]);
  });
}

}  // extern "C"
