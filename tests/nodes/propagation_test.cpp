/*
 * Checks that moving an object through the interpolation call also recomputes the world matrices
 * of its registered descendants. Families are entered in the registry by hand or built from a
 * scene, then the root is moved and each descendant is compared with a product worked out here.
 * The walk follows the registry's nested entries, but a child counts only while its parent pointer
 * still names the object above it. A parent's matrix has to be final before its children are
 * computed from it.
 */
#include "nodes/propagation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "hierarchy/exports.h"
#include "nodes/euler.h"
#include "nodes/interpolation_fixture.h"

namespace clib::test {
namespace {

// The literal product of a child's world matrix, in doubles of the floats.
Matrix4 expected_world(const Object& child, const Object& parent) {
  float e[3][3];
  nodes::euler_matrix(child.rot, e);
  float local[4][4] = {};
  // Each axis row is scaled by its own size component, so size acts before the rotation.
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) local[i][j] = e[i][j] * child.size[i];
  for (int j = 0; j < 3; ++j) local[3][j] = child.loc[j];
  local[3][3] = 1;
  // The order is local, then parentinv, then the parent's world matrix; with row vectors the
  // leftmost matrix acts first, and swapping them gives another result.
  float through[4][4];
  nodes::multiply_4x4(local, child.parentinv, through);
  float world[4][4];
  nodes::multiply_4x4(through, parent.obmat, world);
  return rows_of(world);
}

class PropagationTest : public InterpolationTest {
 protected:
  // The recipe is a copy, and its name, parent and scene are overwritten, so callers set only the
  // transform.
  Object* add(const char* name, Object* parent, ObjectSpec recipe = {}) {
    recipe.name = name;
    recipe.parent = parent;
    recipe.scene = scene;
    return host.object(recipe);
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

  // Frame 10 is the default total, so the root reaches its end rotation exactly and its matrix is
  // settled when the expected products read it.
  run_channel(root, {.kind = "R", .frame = 10, .end = {0, 1.0f, 0}});
  EXPECT_EQ(rows_of(child->obmat), expected_world(*child, *root));
  EXPECT_EQ(rows_of(grandchild->obmat), expected_world(*grandchild, *child));
  // Guards against an expected matrix that happens to equal the untouched identity.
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
  // This child still has the right parent pointer, so its own check would pass. It stays untouched
  // only because the walk drops the whole branch at the reparented object.
  under(entries.data()[0].Vpare子, its_child, moved_away);
  under(entries, stays, root);

  run_channel(root, {.frame = 10, .end = {5, 0, 0}});
  EXPECT_EQ(rows_of(moved_away->obmat), kIdentity);
  EXPECT_EQ(rows_of(its_child->obmat), kIdentity);
  // Its entry comes after the skipped one, so the walk must go on past it: the root's (5, 0, 0)
  // plus its own (0, 0, 4).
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
    // The pointer reaches into the entry just added. Each list gets a single entry, because a
    // second push_back could move the first and leave the pointer dangling.
    level = &level->data()[0].Vpare子;
    parent = last;
  }
  run_channel(root, {.frame = 10, .end = {1, 0, 0}});
  // The root moves to x = 1 and each of the 20000 levels adds 1, which makes 20001, a whole number
  // that float holds exactly.
  EXPECT_EQ(last->obmat[3][0], static_cast<float>(kDepth + 1));
}

// The propagation as first described, by recursion over the registry's nested entries.
void literal_propagate(Object* parent, const hierarchy::Entries& entries) {
  for (const 卍parent& entry : entries) {
    Object* child = entry.o自身;
    if (child->parent != parent) continue;
    const Matrix4 world = expected_world(*child, *parent);
    // The matrix must be stored before the recursion, since the grandchildren's products read it.
    set_matrix(child->obmat, world);
    literal_propagate(child, entry.Vpare子);
  }
}

TEST_F(PropagationTest, RandomFamiliesBuiltFromTheSceneMatchTheRecursiveWalk) {
  std::mt19937 random(17);
  std::uniform_real_distribution<float> value(-1.0f, 1.0f);
  int recomputed = 0;
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE(testing::Message() << "round " << round);
    Scene* family = host.scene("Family" + std::to_string(round));
    std::vector<Object*> obs;
    for (int i = 0; i < 60; ++i) {
      // Parents come only from objects already made, so the family starts without cycles, and the
      // test for i == 0 keeps the remainder from dividing by an empty list's size.
      Object* parent = i == 0 || random() % 5 == 0 ? nullptr : obs[random() % obs.size()];
      ObjectSpec recipe{.name = "O" + std::to_string(i), .parent = parent, .scene = family};
      for (int j = 0; j < 3; ++j) {
        recipe.loc[j] = value(random);
        recipe.rot[j] = 3 * value(random);
        // Sizes stay between 0.5 and 1.5, so no matrix collapses.
        recipe.size[j] = 1 + 0.5f * value(random);
        recipe.parentinv[3][j] = value(random);
      }
      obs.push_back(host.object(recipe));
    }
    // The registry is filled from the scene first and nested second, as the second call takes no
    // scene.
    ΔΔ场景建立父子LIB(host.context(family));
    ΔΔ再建父子嵌套关系();
    // Some children are reparented after the registry was built.
    for (int k = 0; k < 6; ++k) {
      // Index 0 is left out, so the object that is moved later keeps its place as a root. The new
      // parent may be a descendant, but both walks follow the finite registry entries and still
      // end.
      Object* moved = obs[1 + random() % (obs.size() - 1)];
      moved->parent = random() % 2 == 0 ? nullptr : obs[random() % obs.size()];
      if (moved->parent == moved) moved->parent = nullptr;
    }
    std::vector<Matrix4> before;
    for (Object* ob : obs) before.push_back(rows_of(ob->obmat));

    run_channel(obs[0], {.kind = "R", .frame = 10, .end = {0.3f, -0.2f, 0.9f}});
    std::vector<Matrix4> by_export;
    for (Object* ob : obs) by_export.push_back(rows_of(ob->obmat));
    for (std::size_t i = 1; i < obs.size(); ++i) recomputed += by_export[i] != before[i];

    // Puts back all matrices but the root's: the recursive walk must start from the root's new
    // matrix and from the same old state below it.
    for (std::size_t i = 1; i < obs.size(); ++i) set_matrix(obs[i]->obmat, before[i]);
    if (const hierarchy::Entries* entries = Do父Vpare子相对父ιGG.children_of(obs[0]))
      literal_propagate(obs[0], *entries);
    for (std::size_t i = 0; i < obs.size(); ++i)
      EXPECT_EQ(by_export[i], rows_of(obs[i]->obmat)) << "object " << i;
    // SetUp clears the registry once per test, not per round, so entries of this family would
    // otherwise remain for the next one.
    Do父Vpare子相对父ιGG.clear();
  }
  // Without this count the comparison could pass with hardly any descendants touched.
  EXPECT_GT(recomputed, 100) << "the families reach beyond the root's direct children";
}

}  // namespace
}  // namespace clib::test
