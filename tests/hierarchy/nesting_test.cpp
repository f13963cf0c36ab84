#include <algorithm>
#include <cstddef>
#include <functional>

#include "hierarchy/exports.h"
#include "hierarchy/registry_fixture.h"
#include "support/small_stack.h"

namespace clib::test {
namespace {

using Nesting = RegistryTest;

void register_children(Scene* scene, std::initializer_list<Object*> children) {
  for (Object* child : children) ΔΔ场景添加单个o子到父GGLIB(scene, child);
}

TEST_F(Nesting, RebuildCopiesOnlyWhereNoCopiedEntryMatches) {
  Object* a = add("A");
  Object* b = add("B", a);
  register_children(scene, {b});
  ΔΔ再建父子嵌套关系();
  EXPECT_EQ(tree_of(a), "B()");

  // Nothing was copied under B yet, so the next rebuild copies B's new child.
  register_children(scene, {add("D", b)});
  ΔΔ再建父子嵌套关系();
  EXPECT_EQ(tree_of(a), "B(D())");

  // D's copy still equals B's entry for D: the copy is kept and E is not seen below A.
  register_children(scene, {add("E", b)});
  ΔΔ再建父子嵌套关系();
  EXPECT_EQ(tree_of(b), "D() E()");
  EXPECT_EQ(tree_of(a), "B(D())");

  ΔΔ场景建立父子LIB(host.context(scene));
  EXPECT_EQ(tree_of(a), "B(D() E())");
}

TEST_F(Nesting, DeepChainNestsDownToTheLeaf) {
  Object* a = add("A");
  Object* b = add("B", a);
  Object* c = add("C", b);
  add("D", c);
  ΔΔ场景建立父子LIB(host.context(scene));
  EXPECT_EQ(tree_of(a), "B(C(D()))");
  EXPECT_EQ(tree_of(b), "C(D())");
  EXPECT_EQ(tree_of(c), "D()");
}

// Broken data: parent links that run in a loop. Every tree stays finite, no branch lists an
// object twice, and rebuilding again neither grows nor changes anything.
TEST_F(Nesting, LoopsInParentLinksEndTheBranch) {
  Object* x = add("X");
  Object* y = add("Y", x);
  x->parent = y;
  Object* self = add("S");
  self->parent = self;
  ΔΔ场景建立父子LIB(host.context(scene));

  Object* low = x < y ? x : y;
  Object* high = x < y ? y : x;
  auto name = [](const Object* o) { return std::string(host::id_name_without_code(o->id)); };
  EXPECT_EQ(tree_of(low), name(high) + "(" + name(low) + "())");
  EXPECT_EQ(tree_of(high), name(low) + "(" + name(high) + "())");
  EXPECT_EQ(tree_of(self), "S()");

  const std::string before = tree_of(low) + "|" + tree_of(high);
  for (int i = 0; i < 5; ++i) ΔΔ再建父子嵌套关系();
  EXPECT_EQ(tree_of(low) + "|" + tree_of(high), before);
}

// A loop through a parent with two children would double the copies on every rebuild.
TEST_F(Nesting, BranchingLoopDoesNotMultiplyCopies) {
  Object* a = add("A");
  Object* b = add("B", a);
  Object* c = add("C", a);
  register_children(scene, {b, c});
  a->parent = b;
  register_children(scene, {a});
  a->parent = c;
  register_children(scene, {a});
  // Each tree holds at most the simple paths of the loop: A(B(A()) C(A())) and so on.
  auto entries = [&](const Object* key) { return std::ranges::count(tree_of(key), '('); };
  for (int i = 0; i < 20; ++i) {
    ΔΔ再建父子嵌套关系();
    EXPECT_LE(entries(a), 4);
    EXPECT_LE(entries(b), 4);
    EXPECT_LE(entries(c), 4);
  }
}

// A chain of parents far longer than a small stack could follow one level per call: the
// rebuild nests it down to the leaf, and clearing frees it, on a thread with a 64 KiB stack.
TEST_F(Nesting, VeryLongChainIsNestedToTheLeafWithoutDeepeningTheStack) {
  constexpr std::size_t kChain = 1200;
  Object* root = add("Root");
  Object* parent = root;
  for (std::size_t i = 0; i < kChain; ++i) parent = add("Link", parent);

  std::size_t depth = 0;
  run_on_small_stack([&] {
    ΔΔ场景建立父子LIB(host.context(scene));
    for (const auto* level = Do父Vpare子相对父ιGG.children_of(root); !level->empty();
         level = &level->first[0].Vpare子) {
      ++depth;
    }
    ΔΔ清空父子层级GGLIB();
  });
  EXPECT_EQ(depth, kChain);
}

}  // namespace
}  // namespace clib::test
