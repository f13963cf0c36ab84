// Copies between the caller's f3/f33/f44 arrays, and the arrays' constant values.
#include <cstring>

#include "frame/guard.h"
#include "math/exports.h"
#include "math/matrix.h"

extern "C" {

CLIB_EXPORT void copy_f3_f3(const float* src, float* dst) {
  // memmove allows src and dst to overlap or be the same array.
  clib::guarded(__func__, [&] { std::memmove(dst, src, 3 * sizeof(float)); });
}

CLIB_EXPORT void copy_f33_f33(const float* src, float* dst) {
  clib::guarded(__func__, [&] { std::memmove(dst, src, 9 * sizeof(float)); });
}

CLIB_EXPORT void copy_f44_f44(const float* src, float* dst) {
  clib::guarded(__func__, [&] { std::memmove(dst, src, 16 * sizeof(float)); });
}

// Only the upper-left 3x3 of dst is written.
CLIB_EXPORT void copy_f33_f44(const float* src, float* dst) {
  clib::guarded(__func__, [&] {
    // Copied by index because the row strides differ: element [1][0] is float 3 of an f33 but
    // float 4 of an f44.
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) as_f44(dst)[i][j] = as_f33(src)[i][j];
  });
}

// Row 3 (the location) and column 3 of src are dropped.
CLIB_EXPORT void copy_f44_f33(const float* src, float* dst) {
  clib::guarded(__func__, [&] {
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) as_f33(dst)[i][j] = as_f44(src)[i][j];
  });
}

CLIB_EXPORT void ΔΔ归零f3B(float* a) {
  clib::guarded(__func__, [&] { a[0] = a[1] = a[2] = 0.0f; });
}

CLIB_EXPORT void ΔΔ归零f44(float* matrix) {
  // A default m is the identity, so this writes ones on the diagonal, not sixteen zeros.
  clib::guarded(__func__, [&] { m().copy_to(as_f44(matrix)); });
}

CLIB_EXPORT void ΔΔ赋f3一缩予f33二(const float* size, float* matrix) {
  clib::guarded(__func__, [&] {
    // Off-diagonal elements are cleared too: size (2, 3, 4) gives rows (2, 0, 0), (0, 3, 0), (0,
    // 0, 4).
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) as_f33(matrix)[i][j] = i == j ? size[i] : 0.0f;
  });
}

}  // extern "C"
