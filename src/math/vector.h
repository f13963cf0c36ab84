// 卍Vector, the library's 3D vector value (written v in export names).
//
// Its 48-byte record crosses the boundary by value: x, y, z at 0, 4, 8, then three addresses
// at 24, 32, 40 that every constructor points at the object's own x, y, z. The copy
// constructor is the compiler's (a byte copy), which keeps the record trivially copyable so
// that it is passed and returned as a plain record; receivers read x, y, z only.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstring>
#include <type_traits>

#include "frame/records.h"

struct 卍Vector {
  float x, y, z;
  char unused_[12];
  float* px;
  float* py;
  float* pz;

  卍Vector() : 卍Vector(0.0f, 0.0f, 0.0f) {}
  卍Vector(float x_, float y_, float z_) : x(x_), y(y_), z(z_), unused_{}, px(&x), py(&y), pz(&z) {}
  explicit 卍Vector(const float* f3) : 卍Vector(f3[0], f3[1], f3[2]) {}
  卍Vector(const 卍Vector&) = default;
  // The vector a boundary record carries (x, y, z).
  卍Vector(const clib_vector& record) : 卍Vector(record.x, record.y, record.z) {}

  // Copies x, y, z only.
  卍Vector& operator=(const 卍Vector& other) {
    if (this != &other) x = other.x, y = other.y, z = other.z;
    return *this;
  }
  卍Vector& operator=(const float* f3) {
    x = f3[0], y = f3[1], z = f3[2];
    return *this;
  }

  卍Vector operator+(const 卍Vector& b) const { return {x + b.x, y + b.y, z + b.z}; }
  卍Vector operator-(const 卍Vector& b) const { return {x - b.x, y - b.y, z - b.z}; }
  卍Vector operator*(float s) const { return {x * s, y * s, z * s}; }
  卍Vector operator/(int n) const { return {x / n, y / n, z / n}; }
  卍Vector& operator+=(const 卍Vector& b) {
    x += b.x, y += b.y, z += b.z;
    return *this;
  }
  卍Vector& operator+=(const float* f3) {
    x += f3[0], y += f3[1], z += f3[2];
    return *this;
  }
  卍Vector& operator/=(int n) {
    x /= n, y /= n, z /= n;
    return *this;
  }
  卍Vector operator-() const { return {-x, -y, -z}; }
  bool operator==(const 卍Vector& b) const { return x == b.x && y == b.y && z == b.z; }
  bool operator!=(const 卍Vector& b) const { return !(*this == b); }

  // [0], [1], [2] are x, y, z.
  float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
  float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }

  void set_zero() { x = y = z = 0.0f; }
  void copy_to(float* f3) const { f3[0] = x, f3[1] = y, f3[2] = z; }
  void negate() { x = -x, y = -y, z = -z; }
  bool is_zero() const { return x == 0.0f && y == 0.0f && z == 0.0f; }

  float dot(const 卍Vector& b) const { return x * b.x + y * b.y + z * b.z; }
  卍Vector cross(const 卍Vector& b) const {
    return {y * b.z - z * b.y, z * b.x - x * b.z, x * b.y - y * b.x};
  }
  float length() const { return std::sqrt(dot(*this)); }
  // Each component times 1 / length; a zero vector becomes not-a-number components.
  void normalize() {
    float inverse = 1.0f / length();
    x *= inverse, y *= inverse, z *= inverse;
  }
  卍Vector normalized() const {
    卍Vector copy(x, y, z);
    copy.normalize();
    return copy;
  }
  // The boundary record of this vector: its 48 bytes as they are.
  clib_vector record() const {
    clib_vector r;
    std::memcpy(&r, this, sizeof r);
    return r;
  }
  float angle_to(const 卍Vector& b) const { return std::acos(normalized().dot(b.normalized())); }
  // This vector made unit when dot(a, a) > 1e-35, otherwise (0, 0, 0); length receives the
  // length used (0 for the zero case).
  卍Vector unit_or_zero(float* length = nullptr) const {
    float squared = dot(*this);
    float len = squared > 1.0e-35f ? std::sqrt(squared) : 0.0f;
    if (length != nullptr) *length = len;
    if (len == 0.0f) return {};
    return {x / len, y / len, z / len};
  }
};

static_assert(sizeof(卍Vector) == 48);
static_assert(offsetof(卍Vector, x) == 0 && offsetof(卍Vector, y) == 4 &&
              offsetof(卍Vector, z) == 8);
static_assert(offsetof(卍Vector, px) == 24 && offsetof(卍Vector, pz) == 40);
static_assert(std::is_trivially_copy_constructible_v<卍Vector> &&
              std::is_trivially_destructible_v<卍Vector>);
static_assert(sizeof(clib_vector) == sizeof(卍Vector) &&
              offsetof(clib_vector, px) == offsetof(卍Vector, px) &&
              std::is_trivially_copyable_v<clib_vector>);

inline float dot(const 卍Vector& a, const 卍Vector& b) {
  return a.dot(b);
}
inline 卍Vector cross(const 卍Vector& a, const 卍Vector& b) {
  return a.cross(b);
}
inline float length(const 卍Vector& a) {
  return a.length();
}

// The point transform of an f44 (rows 0-2 axes, row 3 translation):
// p.x*m[0] + p.y*m[1] + p.z*m[2] + m[3].
inline 卍Vector transform_point(const float m[4][4], const 卍Vector& p) {
  return {p.x * m[0][0] + p.y * m[1][0] + p.z * m[2][0] + m[3][0],
          p.x * m[0][1] + p.y * m[1][1] + p.z * m[2][1] + m[3][1],
          p.x * m[0][2] + p.y * m[1][2] + p.z * m[2][2] + m[3][2]};
}
inline 卍Vector transform_point(const float* m16, const 卍Vector& p) {
  return transform_point(reinterpret_cast<const float(*)[4]>(m16), p);
}

namespace clib {
// The library-wide zero vector, compared against to detect missing axes.
extern const 卍Vector zero_vector;
}  // namespace clib
