/*
 * Stores child entries under their parent object and manages the trees those entries form through
 * Vpare子. Copying an entry or an Entries copies only pointers, so the functions here empty or
 * replace Vpare子 where two records would otherwise own one block. Release and deep copy walk a
 * tree with a heap work list, and the registry's erase and clear reach release_storage through
 * Vec::release.
 */
#include "hierarchy/registry.h"

#include <cstdlib>
#include <utility>
#include <vector>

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
  // Levels waiting to be freed; a plain container, so that releasing never throws.
  clib::Vec<clib::hierarchy::Entries> pending{};
  clib::hierarchy::Entries level = entry.Vpare子;
  entry.Vpare子 = {};
  for (;;) {
    for (卍parent& nested : level) {
      if (nested.Vpare子.first == nullptr) continue;
      // Without room in the list, release() frees this subtree by recursing through
      // release_storage instead.
      if (!pending.push_back(nested.Vpare子)) nested.Vpare子.release();  // out of memory
      nested.Vpare子 = {};
    }
    std::free(level.first);  // its entries own nothing any more
    if (pending.empty()) break;
    const std::size_t last = pending.size() - 1;
    level = pending.first[last];
    // resize releases the element it drops, so the slot is emptied first; otherwise the block now
    // held in level would be freed twice.
    pending.first[last] = {};
    pending.resize(last);
  }
  pending.release();
}

卍parent deep_copy(const 卍parent& entry) {
  卍parent copy = entry;
  std::vector<std::pair<卍parent*, const 卍parent*>> pending{{&copy, &entry}};
  while (!pending.empty()) {
    auto [to, from] = pending.back();
    pending.pop_back();
    // Replaces the pointer still shared with the source. The new array never grows afterwards, so
    // the element addresses queued below stay valid.
    to->Vpare子 = clib::hierarchy::records_of(from->Vpare子);
    for (std::size_t i = 0; i < to->Vpare子.size(); ++i) {
      pending.emplace_back(&to->Vpare子.first[i], &from->Vpare子.first[i]);
    }
  }
  return copy;
}

namespace clib::hierarchy {

Entries records_of(const Entries& entries) {
  Entries records{};
  if (!records.reserve(entries.size())) return records;
  for (卍parent entry : entries) {
    entry.Vpare子 = {};
    records.push_back(entry);
  }
  return records;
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
  // Vec has no destructor, so erasing the node alone would leak this storage.
  found->second.release();
  parents_.erase(found);
  return true;
}

void ParentRegistry::clear() {
  for (auto& [parent, entries] : parents_) entries.release();
  parents_.clear();
}

}  // namespace clib::hierarchy
