#include "math/vector.h"

#include <cmath>

void 卍Vector::normalize() {
  float inverse = 1.0f / length();
  x *= inverse, y *= inverse, z *= inverse;
}

卍Vector 卍Vector::normalized() const {
  卍Vector copy(x, y, z);
  copy.normalize();
  return copy;
}

float 卍Vector::angle_to(const 卍Vector& b) const {
  return std::acos(normalized().dot(b.normalized()));
}

卍Vector transform_point(const float m[4][4], const 卍Vector& p) {
  return {p.x * m[0][0] + p.y * m[1][0] + p.z * m[2][0] + m[3][0],
          p.x * m[0][1] + p.y * m[1][1] + p.z * m[2][1] + m[3][1],
          p.x * m[0][2] + p.y * m[1][2] + p.z * m[2][2] + m[3][2]};
}

namespace clib {
const 卍Vector zero_vector;
}  // namespace clib
