#include "hierarchy/registry.h"

#include "math/matrix.h"

clib::hierarchy::ParentRegistry Do父Vpare子相对父ιGG;

卍parent 卍parent::make(Object* child, Object* parent) {
  卍parent entry{};
  entry.o自身 = child;
  entry.o父 = parent;
  m().copy_to(entry.f44相对父);
  return entry;
}

bool operator==(const 卍parent& a, const 卍parent& b) {
  return a.o自身 == b.o自身 && a.Vpare子.size() == b.Vpare子.size();
}

void release_storage(卍parent& entry) {
  entry.Vpare子.release();
}

卍parent deep_copy(const 卍parent& entry) {
  卍parent copy = entry;
  copy.Vpare子 = entry.Vpare子.deep_copy();
  return copy;
}

namespace clib::hierarchy {

bool ParentRegistry::contains(const Object* parent) const {
  return parents_.find(parent) != parents_.end();
}

Entries* ParentRegistry::children_of(const Object* parent) {
  auto found = parents_.find(parent);
  return found == parents_.end() ? nullptr : &found->second;
}

const Entries* ParentRegistry::children_of(const Object* parent) const {
  auto found = parents_.find(parent);
  return found == parents_.end() ? nullptr : &found->second;
}

Entries& ParentRegistry::key(Object* parent) {
  return parents_.try_emplace(parent).first->second;
}

bool ParentRegistry::erase(const Object* parent) {
  auto found = parents_.find(parent);
  if (found == parents_.end()) return false;
  found->second.release();
  parents_.erase(found);
  return true;
}

void ParentRegistry::clear() {
  for (auto& [parent, entries] : parents_) entries.release();
  parents_.clear();
}

}  // namespace clib::hierarchy
