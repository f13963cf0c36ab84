/*
 * Hands out zero-filled Blender structs and keeps each block in one list until the host is
 * destroyed. Property trees are tracked apart from the blocks: a watched slot is remembered by its
 * address and read only at the end, a loose tree by its root. The destructor first works out which
 * trees lie inside others, then frees each root once through the default allocator. The blocks go
 * last, because the slots of scenes and objects lie inside them.
 */
#include "support/host.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <unordered_set>

#include "frame/listbase.h"
#include "support/default_allocator.h"
#include "support/property_builder.h"

namespace clib::test {
namespace {

// Adds the separately allocated records below prop (its members, and the members of its
// collection elements, which live inside the array and are no records of their own).
void collect_nested(const IDProperty* prop, std::unordered_set<const IDProperty*>& records) {
  auto visit_members = [&](const IDProperty& holder) {
    if (holder.type != IDP_GROUP) return;
    for_each_link<IDProperty>(holder.data.group, [&](IDProperty* member) {
      // A record already in the set is not walked again, so a tree reached twice is collected
      // once.
      if (records.insert(member).second) collect_nested(member, records);
    });
  };
  visit_members(*prop);
  if (prop->type == IDP_IDPARRAY && prop->data.pointer != nullptr) {
    const auto* elements = static_cast<const IDProperty*>(prop->data.pointer);
    for (int i = 0; i < prop->len; ++i) visit_members(elements[i]);
  }
}

}  // namespace

void set_matrix(float (&target)[4][4], const Matrix4& m) {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) target[i][j] = m[i][j];
}

void set_id_name(ID& id, const char* code, std::string_view name) {
  // Reads exactly two characters of code, so "OB" and "Cube" give "OBCube".
  std::string full = std::string(code, 2) + std::string(name);
  bounded_strcpy(id.name, full.c_str(), sizeof id.name);
}

Host::~Host() {
  // A loose tree may since have been attached below a watched slot or another loose tree.
  std::unordered_set<const IDProperty*> nested;
  // Both collecting loops finish before anything is freed, since they read records that freeing
  // would destroy.
  for (IDProperty** slot : property_slots_) {
    if (*slot != nullptr && nested.insert(*slot).second) collect_nested(*slot, nested);
  }
  for (IDProperty* loose : loose_properties_) {
    // The loose root itself is not added here: finding it in the set later means that another tree
    // holds it and frees it.
    if (loose != nullptr) collect_nested(loose, nested);
  }
  for (IDProperty* loose : loose_properties_) {
    // The insert fails for a root held by another tree and also for one adopted twice.
    if (loose != nullptr && nested.insert(loose).second) default_allocator::free_property(loose);
  }
  std::unordered_set<const IDProperty*> freed_roots;
  for (IDProperty** slot : property_slots_) {
    if (*slot != nullptr && freed_roots.insert(*slot).second)
      default_allocator::free_property(*slot);
    *slot = nullptr;
  }
  for (void* block : blocks_) std::free(block);
}

void* Host::allocate(std::size_t bytes) {
  // calloc may answer a request for 0 bytes with null, which the check below would take for
  // exhaustion.
  void* block = std::calloc(1, bytes == 0 ? 1 : bytes);
  if (block == nullptr) throw std::bad_alloc();
  blocks_.push_back(block);
  return block;
}

void Host::watch_properties(IDProperty** slot) {
  // Keeps the slot's address, not its tree, so the slot must stay valid until the destructor has
  // run.
  property_slots_.push_back(slot);
}

IDProperty* Host::adopt(IDProperty* loose) {
  loose_properties_.push_back(loose);
  return loose;
}

Scene* Host::scene(std::string_view name) {
  Scene* scene = make<Scene>();
  set_id_name(scene->id, "SC", name);
  watch_properties(&scene->id.properties);
  return scene;
}

Base* Host::add_base(Scene* scene, Object* object) {
  Base* base = make<Base>();
  base->object = object;
  base->lay = 1;
  listbase_add_tail(&scene->base, base);
  return base;
}

bContext* Host::context(Scene* scene) {
  bContext* context = make<bContext>();
  context->scene = scene;
  return context;
}

Object* Host::object(const ObjectSpec& recipe) {
  Object* ob = make<Object>();
  set_id_name(ob->id, "OB", recipe.name);
  watch_properties(&ob->id.properties);
  ob->type = recipe.type;
  ob->data = recipe.data;
  ob->parent = recipe.parent;
  std::memcpy(ob->loc, recipe.loc.data(), sizeof ob->loc);
  std::memcpy(ob->rot, recipe.rot.data(), sizeof ob->rot);
  std::memcpy(ob->size, recipe.size.data(), sizeof ob->size);
  // The other three components stay 0 from calloc, which makes this the identity rotation.
  ob->quat[0] = 1.0f;
  set_matrix(ob->obmat, recipe.obmat);
  set_matrix(ob->parentinv, recipe.parentinv);
  set_matrix(ob->imat, recipe.imat);
  if (recipe.scene != nullptr) add_base(recipe.scene, ob);
  return ob;
}

Object* Host::object_with_data(ObjectSpec recipe, short type, void* data,
                               std::string_view data_name) {
  recipe.type = type;
  recipe.data = data;
  // A recipe still called "Object" counts as unnamed, even when the caller wrote that name out.
  if (recipe.name == ObjectSpec{}.name) recipe.name = data_name;
  return object(recipe);
}

}  // namespace clib::test
