// The math exports, declared for CLIB's own callers and tests. Arrays are the caller's:
// f3 = 3 floats, d3 = 3 doubles, f4 = 4 floats (a quaternion w, x, y, z), f33 = 3x3 floats,
// f44 = 4x4 floats, rows 0-2 the axes and row 3 of an f44 the location. Arguments read
// (source, target) or (inputs..., output).
#pragma once

#include "frame/export.h"
#include "frame/flag.h"
#include "math/matrix.h"
#include "math/vector.h"

extern "C" {

// Copies and constants.
CLIB_EXPORT void copy_f3_f3(const float* src, float* dst);
CLIB_EXPORT void copy_f33_f33(const float* src, float* dst);
CLIB_EXPORT void copy_f44_f44(const float* src, float* dst);
CLIB_EXPORT void copy_f33_f44(const float* src, float* dst);
CLIB_EXPORT void copy_f44_f33(const float* src, float* dst);
CLIB_EXPORT void ΔΔ归零f3B(float* a);
CLIB_EXPORT void ΔΔ归零f44(float* matrix);
CLIB_EXPORT void ΔΔ赋f3一缩予f33二(const float* size, float* matrix);

// f3 arithmetic.
CLIB_EXPORT void f3一f3_f3(const float* a, const float* b, float* out);
CLIB_EXPORT void d3一d3_f3(const double* a, const double* b, float* out);
CLIB_EXPORT void f3十f3_f3(const float* a, const float* b, float* out);
CLIB_EXPORT void f3十f3Ξ2_f3(const float* a, const float* b, float* out);
CLIB_EXPORT void fΧf3_(float s, float* a);
CLIB_EXPORT void f3Γf3_f3(const float* a, const float* b, float* out);
CLIB_EXPORT float f__f3乛f3(const float* a, const float* b);
CLIB_EXPORT float fΔΔ求两点对角线长(const float* a, const float* b);

// Matrices.
CLIB_EXPORT void normalize_f33(float* matrix);
CLIB_EXPORT void ΔΔ开方三轴互乘和f44一给f3二(const float* matrix, float* out);
CLIB_EXPORT int ΔΔ反转f44一为f44二(const float* matrix, float* out);
// m3 and m results travel as their C records (frame/records.h), which convert to m3 and m.
CLIB_EXPORT clib_m3 m3Δ两v生成m3(卍Vector* a, 卍Vector* b, 卍Vector* c);
CLIB_EXPORT clib_m mΔ两v生成m(卍Vector* a, 卍Vector* b, 卍Vector* c, 卍Vector* loc,
                              const char* axis);
CLIB_EXPORT clib_m mΔ两f3生成m(const float* a, const float* b, const float* c, const float* loc);

// Quaternions.
CLIB_EXPORT float fΔΔ四轴互相乘和f4一f4二(const float* a, const float* b);
CLIB_EXPORT void ΔΔ积各轴f一给f4二(float s, float* q);
CLIB_EXPORT float normalize_q(float* q);
CLIB_EXPORT void ΔΔ变f33一为f4二向(const float* matrix, float* q);
CLIB_EXPORT void ΔΔ变f44一为f4二向(const float* matrix, float* q);
CLIB_EXPORT void ΔΔ变f4_f33(const float* q, float* matrix);
CLIB_EXPORT void ΔΔ转f4_f33(const float* q, float* matrix);
CLIB_EXPORT void ΔΔ变f3一位f4二向f3三缩为f44四(const float* loc, const float* q, const float* size,
                                               float* out);

// Plane geometry (x and y of each point).
CLIB_EXPORT float fΔΔ求两点UV长(const float* a, const float* b);
CLIB_EXPORT bool bΔΔ求圆心与半径坐标给f3四(const float* p1, const float* p2, const float* p3,
                                           float* out);
CLIB_EXPORT float fΔΔ知三点求对角弧(const float* p1, const float* p2, const float* p3);
CLIB_EXPORT float fΔΔ求加弧正真(const float* p, const float* centre, float angle, clib::Flag add);

}  // extern "C"
