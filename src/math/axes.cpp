#include "math/axes.h"

#include <cstring>

#include "frame/guard.h"
#include "math/exports.h"

namespace clib {

m3 m3_from_axes(卍Vector& a, 卍Vector& b, 卍Vector& c) {
  m3 result;
  if (a == zero_vector) a = cross(b, c);
  result.set_row(0, a);
  if (b == zero_vector) b = cross(c, a);
  result.set_row(1, b);
  if (c == zero_vector) c = cross(a, b);
  result.set_row(2, c);
  return result;
}

namespace {

bool axis_is(const char* axis, const char* name) {
  return axis != nullptr && std::strcmp(axis, name) == 0;
}

// first = second x third, made unit.
void rebuild(卍Vector& first, const 卍Vector& second, const 卍Vector& third) {
  first = cross(second, third);
  first.normalize();
}

// zero, next, last are the axes in cyclic order starting at the zero one. After kept is made
// unit, zero = next x last; then next = last x zero, or last = zero x next when the axis text
// names last.
void complete_frame(卍Vector& zero, 卍Vector& next, 卍Vector& last, 卍Vector& kept,
                    bool rebuild_last) {
  kept.normalize();
  rebuild(zero, next, last);
  if (rebuild_last) {
    rebuild(last, zero, next);
  } else {
    rebuild(next, last, zero);
  }
}

}  // namespace

m frame_from_axes(卍Vector& a, 卍Vector& b, 卍Vector& c, const 卍Vector& loc, const char* axis) {
  if (a == zero_vector) {
    complete_frame(a, b, c, b, axis_is(axis, "Z"));
  } else if (b == zero_vector) {
    complete_frame(b, c, a, a, axis_is(axis, "X"));
  } else if (c == zero_vector) {
    complete_frame(c, a, b, a, axis_is(axis, "Y"));
  }

  m result;
  result.set_row(0, a);
  result.set_row(1, b);
  result.set_row(2, c);
  if (loc != zero_vector) result.set_row(3, loc);
  return result;
}

}  // namespace clib

namespace {

// A missing (null) f3 reads as the zero vector.
卍Vector axis_or_zero(const float* f3) {
  return f3 != nullptr ? 卍Vector(f3) : 卍Vector();
}

}  // namespace

extern "C" {

CLIB_EXPORT clib_m3 m3Δ两v生成m3(卍Vector* a, 卍Vector* b, 卍Vector* c) {
  return clib::guarded(__func__, m3{}, [&]() -> m3 { return clib::m3_from_axes(*a, *b, *c); })
      .record();
}

CLIB_EXPORT clib_m mΔ两v生成m(卍Vector* a, 卍Vector* b, 卍Vector* c, 卍Vector* loc,
                              const char* axis) {
  return clib::guarded(__func__, m{},
                       [&]() -> m { return clib::frame_from_axes(*a, *b, *c, *loc, axis); })
      .record();
}

// Rows a, b, c as given and row 3 = (loc, 1); the first null axis of a, b, c is the cross
// product of the other two. The caller's arrays are only read.
CLIB_EXPORT clib_m mΔ两f3生成m(const float* a, const float* b, const float* c, const float* loc) {
  return clib::guarded(__func__, m{},
                       [&]() -> m {
                         卍Vector x = axis_or_zero(a), y = axis_or_zero(b), z = axis_or_zero(c);
                         if (a == nullptr) {
                           x = cross(y, z);
                         } else if (b == nullptr) {
                           y = cross(z, x);
                         } else if (c == nullptr) {
                           z = cross(x, y);
                         }
                         m result;
                         result.set_row(0, x);
                         result.set_row(1, y);
                         result.set_row(2, z);
                         result.set_row(3, axis_or_zero(loc));
                         return result;
                       })
      .record();
}

}  // extern "C"
