// The matrix and quaternion values returned by value: m3 (3x3), m (4x4) and q (w, x, y, z).
// Rows 0-2 are the images of the x, y, z axes; row 3 of an m is the translation (Blender's
// layout, the same as an f44).
#pragma once

#include <bit>
#include <type_traits>

#include "frame/records.h"
#include "math/vector.h"

struct m3 {
  float v[3][3];

  m3() : v{} {}
  // The matrix a boundary record carries, and this matrix's record: the same 36 bytes.
  m3(const clib_m3& record);
  clib_m3 record() const { return std::bit_cast<clib_m3>(*this); }
  // The upper-left 3x3 of an f44.
  static m3 from_f44(const float f44[4][4]);
  // The direction transform x*m[0] + y*m[1] + z*m[2].
  卍Vector operator*(const 卍Vector& d) const;
  卍Vector row(int i) const { return {v[i][0], v[i][1], v[i][2]}; }
  void set_row(int i, const 卍Vector& r) { v[i][0] = r.x, v[i][1] = r.y, v[i][2] = r.z; }
};

struct m {
  float v[4][4];

  // The identity.
  m() : v{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}} {}
  // The matrix a boundary record carries, and this matrix's record: the same 64 bytes.
  m(const clib_m& record);
  clib_m record() const { return std::bit_cast<clib_m>(*this); }
  static m from_f44(const float f44[4][4]);
  // Multiplies the upper-left 3x3 by s (nothing when s is exactly 1); row 3 is kept.
  void scale(float s);
  void copy_to(float f44[4][4]) const;
  卍Vector row(int i) const { return {v[i][0], v[i][1], v[i][2]}; }
  void set_row(int i, const 卍Vector& r) { v[i][0] = r.x, v[i][1] = r.y, v[i][2] = r.z; }
};

struct q {
  float w, x, y, z;
  q() : w(0), x(0), y(0), z(0) {}
  q(float w_, float x_, float y_, float z_) : w(w_), x(x_), y(y_), z(z_) {}
};

static_assert(sizeof(m3) == 36 && std::is_trivially_copyable_v<m3>);
static_assert(sizeof(m) == 64 && std::is_trivially_copyable_v<m>);
static_assert(sizeof(q) == 16 && std::is_trivially_copyable_v<q>);
static_assert(sizeof(clib_m3) == sizeof(m3) && sizeof(clib_m) == sizeof(m) &&
              sizeof(clib_q) == sizeof(q));

inline m3::m3(const clib_m3& record) : m3(std::bit_cast<m3>(record)) {}
inline m::m(const clib_m& record) : m(std::bit_cast<m>(record)) {}

// f44/f33 arguments arrive as float*; these give them their two-index shape.
inline float (*as_f44(float* p))[4] {
  return reinterpret_cast<float(*)[4]>(p);
}
inline const float (*as_f44(const float* p))[4] {
  return reinterpret_cast<const float(*)[4]>(p);
}
inline float (*as_f33(float* p))[3] {
  return reinterpret_cast<float(*)[3]>(p);
}
inline const float (*as_f33(const float* p))[3] {
  return reinterpret_cast<const float(*)[3]>(p);
}
