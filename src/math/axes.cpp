#include "math/axes.h"

#include <cstring>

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

}  // namespace

m frame_from_axes(卍Vector& a, 卍Vector& b, 卍Vector& c, const 卍Vector& loc, const char* axis) {
  if (a == zero_vector) {
    b.normalize();
    rebuild(a, b, c);
    if (axis_is(axis, "Z")) {
      rebuild(c, a, b);
    } else {
      rebuild(b, c, a);
    }
  } else if (b == zero_vector) {
    a.normalize();
    rebuild(b, c, a);
    if (axis_is(axis, "X")) {
      rebuild(a, b, c);
    } else {
      rebuild(c, a, b);
    }
  } else if (c == zero_vector) {
    a.normalize();
    rebuild(c, a, b);
    if (axis_is(axis, "Y")) {
      rebuild(b, c, a);
    } else {
      rebuild(a, b, c);
    }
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

CLIB_EXPORT m3 m3Δ两v生成m3(卍Vector* a, 卍Vector* b, 卍Vector* c) {
  return clib::m3_from_axes(*a, *b, *c);
}

CLIB_EXPORT m mΔ两v生成m(卍Vector* a, 卍Vector* b, 卍Vector* c, 卍Vector* loc, const char* axis) {
  return clib::frame_from_axes(*a, *b, *c, *loc, axis);
}

// Rows a, b, c as given and row 3 = (loc, 1); the first null axis of a, b, c is the cross
// product of the other two. The caller's arrays are only read.
CLIB_EXPORT m mΔ两f3生成m(const float* a, const float* b, const float* c, const float* loc) {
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
}

}  // extern "C"
