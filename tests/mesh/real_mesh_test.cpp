// Triangulation and polygon normals over the meshes of the sample .blend files.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <string>
#include <utility>

#include "mesh/polygon.h"
#include "mesh/triangles.h"
#include "support/blend_mesh.h"

namespace clib::test {
namespace {

// The parameter is a sample file and the name of a mesh in it; an empty name appears as "first" in
// the test's name.
class RealMesh : public ::testing::TestWithParam<std::pair<const char*, const char*>> {
 protected:
  Host host;
};

TEST_P(RealMesh, FanGivesCornersMinusTwoTrianglesPerPolygon) {
  std::string why;
  Mesh* mesh = load_blend_mesh(host, GetParam().first, GetParam().second, &why);
  // GTEST_SKIP returns from the test, so the mesh is not null below.
  if (mesh == nullptr) GTEST_SKIP() << "sample file not available: " << why;
  ASSERT_GT(mesh->totpoly, 0);
  int expected = 0;
  // A triangle adds 1, a quad 2. The sum holds only if no polygon has fewer than two corners,
  // since such a one would subtract.
  for (int p = 0; p < mesh->totpoly; ++p) expected += mesh->mpoly[p].totloop - 2;
  Object ob{};
  ob.type = clib::host::kObjectMesh, ob.data = mesh;
  EXPECT_EQ(iΔ收集三角面点ξLIB(&ob), expected);
  // The call returns the count and leaves the triangles themselves in this shared list, as vertex
  // indices.
  for (const Vi& triangle : V三角面序Vi面点ξtemp.v) {
    ASSERT_EQ(triangle.size(), 3u);
    for (int v : triangle) ASSERT_TRUE(v >= 0 && v < mesh->totvert);
  }
  // The list outlives the test, so it is emptied before another mesh is collected.
  V三角面序Vi面点ξtemp.v.clear();
}

TEST_P(RealMesh, EveryPolygonNormalIsUnitOrZero) {
  std::string why;
  Mesh* mesh = load_blend_mesh(host, GetParam().first, GetParam().second, &why);
  if (mesh == nullptr) GTEST_SKIP() << "sample file not available: " << why;
  for (int p = 0; p < mesh->totpoly; ++p) {
    float n[3];
    Δ求面法线LIB(mesh, mesh->mvert, &mesh->mpoly[p], n);
    float length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    // Zero must be exact, while a unit length may be off by rounding. A not-a-number length fails
    // both comparisons.
    ASSERT_TRUE(length == 0.0f || std::fabs(length - 1.0f) < 1e-5f) << "polygon " << p;
  }
}

INSTANTIATE_TEST_SUITE_P(SampleFiles, RealMesh,
                         ::testing::Values(std::pair{"suzanne-2.79.blend", "Suzanne"},
                                           std::pair{"suzanne-2.79.blend", "Cube"},
                                           std::pair{"sphere-2.79.blend", ""}),
                         [](const auto& info) {
                           // gtest accepts only letters, digits and underscores here, so
                           // "sphere-2.79.blend" with an empty name becomes
                           // "sphere_2_79_blend_first".
                           std::string name = std::string(info.param.first) + "_" +
                                              (info.param.second[0] ? info.param.second : "first");
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

}  // namespace
}  // namespace clib::test
