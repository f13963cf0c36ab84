// Random call sequences on scenes whose parent links never loop, checked against a plain model
// of the registry built on std::map and std::vector: the same console bytes, in the same order,
// and the same trees after every call. The loop and depth guards of the nesting must never show
// on such scenes.
#include <algorithm>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "hierarchy/exports.h"
#include "hierarchy/registry_fixture.h"

namespace clib::test {
namespace {

struct ModelEntry {
  Object* child;
  Object* parent;
  std::vector<ModelEntry> nested;

  // Mirrors the registry's entry comparison: child and nested count, not parent. An entry for D
  // with one nested child therefore differs from one for D with none.
  bool operator==(const ModelEntry& other) const {
    return child == other.child && nested.size() == other.nested.size();
  }
};

using ModelEntries = std::vector<ModelEntry>;

// The registry's procedures, step by step, printing into out.
class Model {
 public:
  // std::less<> gives pointers one total order, and the walks over keys print and compare in that
  // order, so the registry must iterate its keys the same way.
  std::map<Object*, ModelEntries, std::less<>> keys;
  std::string out;

  void build(const Scene& scene) {
    out += gbk(" ΔΔ场景建立父子LIB   \n");
    clear();
    for (Object* object : objects_of(scene)) {
      if (object->parent != nullptr) add(object);
    }
    rebuild();
  }

  void clear() {
    out += gbk("ΔΔ清空父子层级GGLIB  size=" + std::to_string(keys.size()) + "  \n");
    keys.clear();
  }

  void add(Object* child) {
    Object* parent = child->parent;
    auto found = keys.find(parent);
    if (found == keys.end()) {
      // The entry goes in before the message, so the printed size already counts the new key.
      keys[parent].push_back({child, parent, {}});
      out += gbk("添加了一个子物体=") + child->id.name + gbk("   父=") + parent->id.name +
             gbk("   size= " + std::to_string(keys.size()) + "\n");
      return;
    }
    // Only the current parent's list is searched. After a re-parenting the entry under the former
    // parent stays, and the child can be listed in both places.
    for (const ModelEntry& entry : found->second) {
      if (entry.child == child) return;
    }
    found->second.push_back({child, parent, {}});
    out += gbk("在原来子物,再添加一个 =") + child->id.name + gbk("    父=") + parent->id.name +
           gbk("   size= " + std::to_string(keys.size()) + "\n");
  }

  void rebuild() {
    out += gbk("ΔΔ再建父子嵌套关系 Do父Vpare子相对父ιGG.size" + std::to_string(keys.size()) + "\n");
    for (auto& [parent, entries] : keys) {
      for (ModelEntry& entry : entries) nest(entry);
    }
  }

  // Drops the object's own key only; entries naming it in other lists stay. Each key is printed
  // before the comparison, so a null object still prints the whole list and removes nothing.
  void remove(Object* object) {
    for (auto key = keys.begin(); key != keys.end();) {
      out += gbk("总父=") + key->first->id.name + gbk("   \n");
      if (key->first == object) {
        key = keys.erase(key);
        out += gbk("删除这个物件从父子层级   ") + object->id.name + gbk("   \n");
      } else {
        ++key;
      }
    }
  }

  std::vector<Object*> children(const Scene& scene, const Object* parent) {
    std::vector<Object*> found;
    for (Object* object : objects_of(scene)) {
      if (object->parent != parent) continue;
      found.push_back(object);
      out += gbk("添加了一个物体  ") + object->id.name + "\n";
    }
    return found;
  }

 private:
  static std::vector<Object*> objects_of(const Scene& scene) {
    std::vector<Object*> objects;
    for (auto* base = static_cast<Base*>(scene.base.first); base != nullptr; base = base->next) {
      objects.push_back(base->object);
    }
    return objects;
  }

  // Fills in the children of entry.child below this entry. The recursion ends because a parent has
  // a lower number than its child, so the numbers along a path can only climb.
  void nest(ModelEntry& entry) {
    auto own = keys.find(entry.child);
    if (own == keys.end()) return;
    const ModelEntries& registered = own->second;
    bool already = false;
    // One matching pair is enough to keep the old copy. With D and E registered and only D copied,
    // D equals D, so E is not added; an empty copy matches nothing and is replaced.
    for (const ModelEntry& a : registered) {
      for (const ModelEntry& b : entry.nested) already = already || a == b;
    }
    if (!already) entry.nested = registered;
    // The copied list may come from a key whose own entries have not been nested yet, so each
    // level is completed here.
    for (ModelEntry& nested : entry.nested) nest(nested);
  }
};

bool is_identity(const float (&m)[4][4]) {
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      if (m[i][j] != (i == j ? 1.0f : 0.0f)) return false;
    }
  }
  return true;
}

// Order counts: entries are paired by index, and each must also carry an identity matrix at its
// level.
bool same_tree(const hierarchy::Entries& actual, const ModelEntries& expected) {
  if (actual.size() != expected.size()) return false;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const 卍parent& a = actual.first[i];
    const ModelEntry& e = expected[i];
    if (a.o自身 != e.child || a.o父 != e.parent || !is_identity(a.f44相对父) ||
        !same_tree(a.Vpare子, e.nested)) {
      return false;
    }
  }
  return true;
}

bool same_registry(const Model& model) {
  // With equal sizes the expected iterator cannot run past the end in the loop below.
  if (Do父Vpare子相对父ιGG.size() != model.keys.size()) return false;
  auto expected = model.keys.begin();
  for (const auto& [parent, entries] : Do父Vpare子相对父ιGG) {
    if (parent != expected->first || !same_tree(entries, expected->second)) return false;
    ++expected;
  }
  return true;
}

// Objects are numbered; a parent always has a lower number than its child, so no sequence of
// re-parentings and additions can make the registry's links (current or copied) run in a loop.
// Allocation order, scene order and numbering are shuffled independently.
class Scenario {
 public:
  Scenario(Host& host, Scene* scene, std::mt19937& random, bool chain) : random_(random) {
    const int count = chain ? pick(20, 40) : pick(1, 9);
    std::vector<int> allocation(count);
    for (int i = 0; i < count; ++i) allocation[i] = i;
    std::shuffle(allocation.begin(), allocation.end(), random_);
    // Objects are created in shuffled order but stored by number, so the address order that sorts
    // the keys is not tied to who is whose ancestor.
    objects_.resize(count);
    for (int index : allocation) {
      // Appended rather than "O" + to_string: GCC 12 at -O3 warns falsely (-Wrestrict) on the
      // inlined operator+(const char*, string&&).
      std::string name = "O";
      name += std::to_string(index);
      objects_[index] = host.object({.name = name});
    }
    for (int i = 1; i < count; ++i) {
      if (chain) {
        // Three times in four the parent is the direct predecessor, which gives deep trees from 20
        // to 40 objects; otherwise any lower number will do.
        objects_[i]->parent = objects_[pick(0, 3) == 0 ? pick(0, i - 1) : i - 1];
      } else {
        reparent(i);
      }
    }
    std::vector<Object*> in_scene;
    for (Object* object : objects_) {
      if (pick(0, 9) != 0) in_scene.push_back(object);  // a few parents live elsewhere
    }
    std::shuffle(in_scene.begin(), in_scene.end(), random_);
    for (Object* object : in_scene) host.add_base(scene, object);
  }

  // Both bounds are inclusive, and each call advances the shared generator, so adding or moving
  // one changes the rest of the sequence for a seed.
  int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
  Object* any() { return objects_[pick(0, static_cast<int>(objects_.size()) - 1)]; }
  Object* any_or_null() { return pick(0, 5) == 0 ? nullptr : any(); }
  // Gives object i a new parent of lower number, or none.
  void reparent(int i) {
    objects_[i]->parent = pick(0, 3) == 0 ? nullptr : objects_[pick(0, i - 1)];
  }
  void reparent_any() {
    if (objects_.size() > 1) reparent(pick(1, static_cast<int>(objects_.size()) - 1));
  }

 private:
  std::mt19937& random_;
  std::vector<Object*> objects_;
};

using AgainstModel = RegistryTest;

TEST_F(AgainstModel, RandomCallSequencesPrintAndRegisterExactlyAsTheModel) {
  for (unsigned seed = 1; seed <= 300; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    Host local;
    Scene* in = local.scene();
    Scenario scenario(local, in, random, seed % 5 == 0);
    // The registry is global and can still hold pointers from the previous seed's Host, while the
    // new model starts empty.
    Do父Vpare子相对父ιGG.clear();
    Model model;

    for (int step = 0; step < 40; ++step) {
      SCOPED_TRACE("step " + std::to_string(step));
      console::Capture capture;
      model.out.clear();
      std::vector<Object*> expected_children;
      std::vector<Object*> children;
      switch (scenario.pick(0, 9)) {
        case 0:
          model.build(*in);
          ΔΔ场景建立父子LIB(local.context(in));
          break;
        case 1:
        case 2: {
          Object* child = scenario.any();
          // Model::add reads the parent's name, so a child without a parent must not reach it.
          if (child->parent == nullptr) break;
          model.add(child);
          ΔΔ场景添加单个o子到父GGLIB(in, child);
          break;
        }
        case 3:
          model.rebuild();
          ΔΔ再建父子嵌套关系();
          break;
        case 4: {
          Object* object = scenario.any_or_null();
          model.remove(object);
          ΔΔ删除这个物从父子层级GG(object);
          break;
        }
        case 5:
          // A clear happens in about one step in forty, which leaves registrations time to pile
          // up.
          if (scenario.pick(0, 3) != 0) break;
          model.clear();
          ΔΔ清空父子层级GGLIB();
          break;
        case 6: {
          Object* parent = scenario.any_or_null();
          expected_children = model.children(*in, parent);
          Vo* found = VoΔΔ找子级(in, parent);
          ASSERT_NE(found, nullptr);
          children.assign(found->begin(), found->end());
          std::free(found->first);
          std::free(found);
          break;
        }
        case 7:
          // The model has no counterpart: this call must print nothing and leave the registry as
          // it was.
          outline_delete_hierarchy(nullptr, in, static_cast<Base*>(in->base.first));
          break;
        default:
          // Only the parent link changes. The registry keeps its older entries until a later call
          // touches them.
          scenario.reparent_any();
          break;
      }
      ASSERT_EQ(capture.out(), model.out);
      ASSERT_EQ(capture.err(), "");
      ASSERT_EQ(children, expected_children);
      ASSERT_TRUE(same_registry(model));
    }
  }
  Do父Vpare子相对父ιGG.clear();
}

}  // namespace
}  // namespace clib::test
