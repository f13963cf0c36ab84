// Conversions between CLIB's containers and plain values for the mesh tests.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "math/container.h"
#include "support/console_bytes.h"
#include "support/host.h"

namespace clib::test {

inline std::vector<int> items(const Vi& v) {
  return {v.begin(), v.end()};
}

inline std::vector<std::vector<int>> items(const Vec<Vi>& v) {
  std::vector<std::vector<int>> out;
  for (const Vi& e : v) out.push_back(items(e));
  return out;
}

inline Float3 xyz(const 卍Vector& v) {
  return {v.x, v.y, v.z};
}

// A Vv holding points; the caller releases it.
inline Vv points_of(std::initializer_list<Float3> points) {
  Vv v{};
  for (const Float3& p : points) v.push_back(卍Vector(p[0], p[1], p[2]));
  return v;
}

// The diagnostic of an out-of-range access, in the console's encoding.
inline std::string out_of_range(int size, int index, const std::string& type) {
  return gbk("!!!!! vector 越界  size()= " + std::to_string(size) +
             "  _Pos=  " + std::to_string(index) + "    \n" + "vector 是 : " + type + "\n");
}

}  // namespace clib::test
