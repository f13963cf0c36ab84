// A quad mesh object with three key blocks (Basis, Smile, Frown), its console captured.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "frame/console.h"
#include "frame/host.h"
#include "support/console_bytes.h"
#include "support/host.h"
#include "support/mesh_builder.h"
#include "support/shapekey_builder.h"

namespace clib::test {

// The three shapes share x and y and differ in z: 0, then 1 to 4, then -1 to -4. Outside kQuad, a
// single z tells both block and vertex.
inline const std::vector<Float3> kQuad = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
inline const std::vector<Float3> kSmile = {{0, 0, 1}, {1, 0, 2}, {1, 1, 3}, {0, 1, 4}};
inline const std::vector<Float3> kFrown = {{0, 0, -1}, {1, 0, -2}, {1, 1, -3}, {0, 1, -4}};

// Members are built in this order: host comes first because the others are made from it, and
// capture last, so set-up output stays out of it. Basis, given no positions, holds the mesh's own.
class ShapeKeyFixture : public ::testing::Test {
 protected:
  Host host;
  Object* ob = add_mesh_object(host, {.name = "Quad", .verts = kQuad, .polys = {{0, 1, 2, 3}}},
                               {.name = "Quad"});
  Mesh* me = static_cast<Mesh*>(ob->data);
  KeyBlock* basis = add_key_block(host, me, "Basis");
  KeyBlock* smile = add_key_block(host, me, "Smile", kSmile);
  KeyBlock* frown = add_key_block(host, me, "Frown", kFrown);
  console::Capture capture;
};

}  // namespace clib::test
