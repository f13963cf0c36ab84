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
  copy.Vpare子 = clib::hierarchy::copy_entries(entry.Vpare子, clib::hierarchy::kMaxNestingDepth - 1);
  return copy;
}

namespace clib::hierarchy {

Entries copy_entries(const Entries& entries, std::size_t levels) {
  Entries copy{};
  if (levels == 0 || !copy.reserve(entries.size())) return copy;
  for (const 卍parent& entry : entries) {
    卍parent nested = entry;
    nested.Vpare子 = copy_entries(entry.Vpare子, levels - 1);
    copy.push_back(nested);
  }
  return copy;
}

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
