/*
 * Checks two lookups that follow the scene's parent links rather than the registry. One returns
 * the direct children as a heap vector the caller must free; the other collects the bases of
 * objects at any depth below a given base. A last case confirms that the delete-hierarchy call
 * prints nothing and leaves the scene's first object and a parent link as they were.
 */
#include <cstdlib>
#include <vector>

#include "frame/listbase.h"
#include "hierarchy/exports.h"
#include "hierarchy/outline.h"
#include "hierarchy/registry_fixture.h"

namespace clib::test {
namespace {

class DirectChildren : public RegistryTest {
 protected:
  // The objects VoΔΔ找子级 returns, after releasing the vector as a caller does.
  std::vector<Object*> children(Scene* in, Object* parent) {
    Vo* found = VoΔΔ找子级(in, parent);
    EXPECT_NE(found, nullptr);
    if (found == nullptr) return {};
    // The pointers are copied out first because the vector's storage and its header are two
    // separate allocations, and the storage must be freed while the header can still be read.
    std::vector<Object*> objects(found->begin(), found->end());
    std::free(found->first);
    std::free(found);
    return objects;
  }
};

TEST_F(DirectChildren, ListsTheSceneObjectsWithThatParentInSceneOrder) {
  Object* a = add("A");
  Object* b = add("B", a);
  Object* c = add("C");
  Object* d = add("D", b);
  Object* e = add("E", a);
  // Having A as parent is not enough: without a base in the scene this object stays out of the
  // result.
  host.object({.name = "NotInScene", .parent = a});

  console::Capture capture;
  EXPECT_EQ(children(scene, a), (std::vector<Object*>{b, e}));
  EXPECT_EQ(capture.out(), gbk("添加了一个物体  OBB\n添加了一个物体  OBE\n"));
  EXPECT_EQ(children(scene, b), std::vector<Object*>{d});
  // A null parent selects the objects that have none, here A and C.
  EXPECT_EQ(children(scene, nullptr), (std::vector<Object*>{a, c}));
  EXPECT_EQ(children(scene, d), std::vector<Object*>{});
  EXPECT_EQ(Do父Vpare子相对父ιGG.size(), 0u);
}

TEST_F(DirectChildren, EachCallHandsOutANewVector) {
  Object* a = add("A");
  add("B", a);
  Vo* first = VoΔΔ找子级(scene, a);
  Vo* second = VoΔΔ找子级(scene, a);
  EXPECT_NE(first, second);
  EXPECT_NE(first->first, second->first);
  for (Vo* v : {first, second}) {
    std::free(v->first);
    std::free(v);
  }
}

TEST_F(DirectChildren, MissingSceneGivesAnEmptyVector) {
  console::Capture capture;
  EXPECT_EQ(children(nullptr, nullptr), std::vector<Object*>{});
  EXPECT_EQ(capture.err(), gbk("VoΔΔ找子级: scene is null\n"));
}

using OutlineWalk = RegistryTest;

TEST_F(OutlineWalk, FindsEveryDescendantOnceAndChangesNothing) {
  Object* a = add("A");
  Object* b = add("B", a);
  add("C");
  Object* d = add("D", b);
  Object* x = add("X");
  Object* y = add("Y", x);
  x->parent = y;  // a loop above X and Y

  auto objects_below = [&](Object* top) {
    Base* base = nullptr;
    for_each_link<Base>(scene->base, [&](Base* each) {
      if (each->object == top) base = each;
    });
    std::vector<Object*> found;
    for (Base* below : hierarchy::descendant_bases(*scene, *base)) found.push_back(below->object);
    return found;
  };
  EXPECT_EQ(objects_below(a), (std::vector<Object*>{b, d}));
  EXPECT_EQ(objects_below(d), std::vector<Object*>{});
  // The walk from X reaches Y and then meets X again through the loop; it ends there and does not
  // list X itself.
  EXPECT_EQ(objects_below(x), std::vector<Object*>{y});

  console::Capture capture;
  Base* first = static_cast<Base*>(scene->base.first);
  outline_delete_hierarchy(nullptr, scene, first);
  outline_delete_hierarchy(nullptr, scene, nullptr);
  EXPECT_EQ(capture.out(), "");
  EXPECT_EQ(first->object, a);
  EXPECT_EQ(d->parent, b);
}

}  // namespace
}  // namespace clib::test
