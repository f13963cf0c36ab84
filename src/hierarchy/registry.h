// The process-wide parent-child registry Do父Vpare子相对父ιGG: for every registered parent
// object (ordered by address), its direct children in the order they were added, each with
// nested copies of its own children's entries down to the leaves.
//
// The registry holds plain pointers to Blender objects and owns none of them; it owns the
// storage of its entries and of their nested copies, and releases all of it when cleared and
// at unload. Interpolation reads it to carry a moved object's placement down to the objects
// registered under it:
//
//   if (const auto* children = Do父Vpare子相对父ιGG.children_of(object)) ...
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <string>

#include "math/container.h"

struct Object;

// One child of one parent, held by value.
struct 卍parent {
  Object* o自身;                // the child
  Object* o父;                  // its parent when the entry was made
  float f44相对父[4][4];        // the identity when made; nothing in CLIB changes or reads it
  clib::Vec<卍parent> Vpare子;  // copies of the child's own entries, filled by the nesting rebuild

  // A new entry: identity matrix, no nested entries.
  static 卍parent make(Object* child, Object* parent);
};

static_assert(sizeof(卍parent) == 112);
static_assert(offsetof(卍parent, f44相对父) == 16 && offsetof(卍parent, Vpare子) == 80);

// Entries are equal when they hold the same child with the same number of nested entries.
bool operator==(const 卍parent& a, const 卍parent& b);

// Container hooks: an entry owns its nested entries. Copying the record itself is shallow
// (the copy shares the nested storage); deep_copy gives an independent tree. Both walk the
// tree level by level, however deep it is, without deepening the stack.
void release_storage(卍parent& entry);
卍parent deep_copy(const 卍parent& entry);

template <>
struct clib::TypeName<卍parent> {
  static std::string get() { return "struct 卍parent"; }
};

namespace clib::hierarchy {

using Entries = Vec<卍parent>;

// The records of entries, each without nested entries of its own (empty when memory runs out).
Entries records_of(const Entries& entries);

// Whatever parent links the data holds, the nesting rebuild keeps every tree finite: an entry
// whose child already appears above it on its branch (its key included) is not given
// nested entries. A long chain of parents gives an equally deep tree, so walks over the nesting
// should use a work list rather than recursion.

class ParentRegistry {
 public:
  ParentRegistry() = default;
  ParentRegistry(const ParentRegistry&) = delete;
  ParentRegistry& operator=(const ParentRegistry&) = delete;
  ~ParentRegistry() { clear(); }

  // The number of registered parents (keys), not of entries.
  std::size_t size() const { return parents_.size(); }
  bool contains(const Object* parent) const;

  // The parent's entries, or null when it is not a key.
  Entries* children_of(const Object* parent);
  const Entries* children_of(const Object* parent) const;

  // The parent's entries, creating the key with no entries when it is missing.
  Entries& key(Object* parent);

  // Removes the parent's key and everything its entries own; false when it was no key.
  bool erase(const Object* parent);
  void clear();

  // Keys in ascending address order.
  auto begin() { return parents_.begin(); }
  auto end() { return parents_.end(); }
  auto begin() const { return parents_.begin(); }
  auto end() const { return parents_.end(); }

 private:
  std::map<Object*, Entries, std::less<>> parents_;
};

}  // namespace clib::hierarchy

extern clib::hierarchy::ParentRegistry Do父Vpare子相对父ιGG;
