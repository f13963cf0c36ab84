// The value printers: one value or container on standard output under the caller's caption
// (UTF-8, printed as it is). Arrays (f3, d3, f33, f44) arrive by address, value records
// (卍Vector, q, m3, m) by value and containers by address. A null array or container prints
// the caption line alone and a note on standard error.
#pragma once

#include "frame/export.h"
#include "math/container.h"
#include "math/matrix.h"
#include "math/vector.h"

namespace clib::printers {

// The format of ΔΔ打印vLIB: the caption, then x, y and z.
inline constexpr const char* kVectorFormat =
    "----V %s＝ ------------------------\n  %f  %f   %f \n";

}  // namespace clib::printers

extern "C" {

CLIB_EXPORT void ΔΔ打印f3LIB(const char* label, const float* f3);
CLIB_EXPORT void ΔΔ打印d3LIB(const char* label, const double* d3);
CLIB_EXPORT void ΔΔ打印vLIB(const char* label, 卍Vector v);
CLIB_EXPORT void ΔΔ打印qLIB(const char* label, q quaternion);
CLIB_EXPORT void ΔΔ打印f33LIB(const char* label, const float* f33);
CLIB_EXPORT void ΔΔ打印f44LIB(const char* label, const float* f44);
CLIB_EXPORT void ΔΔ打印Matrix3X3LIB(const char* label, const float* f33);
CLIB_EXPORT void ΔΔ打印m3LIB(const char* label, m3 matrix);
CLIB_EXPORT void ΔΔ打印mLIB(const char* label, m matrix);
CLIB_EXPORT void ΔΔ打印VfLIB(const char* label, const Vf* values);
CLIB_EXPORT void ΔΔ打印ViLIB(const char* label, const Vi* values);
CLIB_EXPORT void ΔΔ打印VvLIB(const char* label, const Vv* values);

}  // extern "C"
