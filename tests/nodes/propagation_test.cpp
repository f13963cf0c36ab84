#include "nodes/propagation.h"

#include <gtest/gtest.h>

#include <cmath>

#include "nodes/euler.h"
#include "nodes/interpolation_fixture.h"

namespace clib::test {
namespace {

// The literal product of a child's world matrix, in doubles of the floats.
Matrix4 expected_world(const Object& child, const Object& parent) {
  float e[3][3];
  nodes::euler_matrix(child.rot, e);
  float local[4][4] = {};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) local[i][j] = e[i][j] * child.size[i];
  for (int j = 0; j < 3; ++j) local[3][j] = child.loc[j];
  local[3][3] = 1;
  float through[4][4];
  nodes::multiply_4x4(local, child.parentinv, through);
  float world[4][4];
  nodes::multiply_4x4(through, parent.obmat, world);
  return rows_of(world);
}

class PropagationTest : public InterpolationTest {
 protected:
  Object* add(const char* name, Object* parent, ObjectSpec spec = {}) {
    spec.name = name;
    spec.parent = parent;
    spec.scene = scene;
    return host.object(spec);
  }
  static void under(hierarchy::Entries& entries, Object* child, Object* parent) {
    entries.push_back(卍parent::make(child, parent));
  }
};

TEST_F(PropagationTest, ChildrenAndGrandchildrenFollowTheMovedObject) {
  Object* root = add("Root", nullptr);
  Object* child = add("Child", root,
                      {.loc = {1, 0, 0},
                       .rot = {0, 0, 0.5f},
                       .size = {2, 1, 1},
                       .parentinv = translation(0, -1, 0)});
  Object* grandchild = add("Grandchild", child, {.loc = {0, 3, 0}, .rot = {0.25f, 0, 0}});
  hierarchy::Entries& entries = Do父Vpare子相对父ιGG.key(root);
  under(entries, child, root);
  under(entries.data()[0].Vpare子, grandchild, child);

  run_channel(root, {.kind = "R", .frame = 10, .end = {0, 1.0f, 0}});
  EXPECT_EQ(rows_of(child->obmat), expected_world(*child, *root));
  EXPECT_EQ(rows_of(grandchild->obmat), expected_world(*grandchild, *child));
  EXPECT_NE(rows_of(grandchild->obmat), kIdentity);
}

TEST_F(PropagationTest, AReparentedChildIsSkippedWithItsNestedEntries) {
  Object* root = add("Root", nullptr);
  Object* elsewhere = add("Elsewhere", nullptr);
  Object* moved_away = add("Away", elsewhere, {.loc = {1, 1, 1}});
  Object* its_child = add("AwayChild", moved_away, {.loc = {2, 2, 2}});
  Object* stays = add("Stays", root, {.loc = {0, 0, 4}});
  hierarchy::Entries& entries = Do父Vpare子相对父ιGG.key(root);
  under(entries, moved_away, root);  // registered under root, reparented since
  under(entries.data()[0].Vpare子, its_child, moved_away);
  under(entries, stays, root);

  run_channel(root, {.frame = 10, .end = {5, 0, 0}});
  EXPECT_EQ(rows_of(moved_away->obmat), kIdentity);
  EXPECT_EQ(rows_of(its_child->obmat), kIdentity);
  EXPECT_EQ(rows_of(stays->obmat), translation(5, 0, 4));
}

TEST_F(PropagationTest, ALongChainOfDescendantsDoesNotDeepenTheStack) {
  constexpr int kDepth = 20000;
  Object* root = add("Root", nullptr);
  hierarchy::Entries* level = &Do父Vpare子相对父ιGG.key(root);
  Object* parent = root;
  Object* last = nullptr;
  for (int i = 0; i < kDepth; ++i) {
    last = host.object({.parent = parent, .loc = {1, 0, 0}});
    under(*level, last, parent);
    level = &level->data()[0].Vpare子;
    parent = last;
  }
  run_channel(root, {.frame = 10, .end = {1, 0, 0}});
  EXPECT_EQ(last->obmat[3][0], static_cast<float>(kDepth + 1));
}

}  // namespace
}  // namespace clib::test
