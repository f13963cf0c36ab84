#include <cstddef>
#include <unordered_set>

#include "frame/console.h"
#include "hierarchy/exports.h"
#include "hierarchy/registry.h"

namespace clib::hierarchy {
namespace {

// The objects above a place in a tree: its key and the children of the entries it is nested in.
class Path {
 public:
  explicit Path(const Object* key) : objects_{key} {}

  // Whether an entry for object placed here may hold nested entries: not when the object is
  // already above it (a loop in the parent links) or the tree would grow too deep.
  bool admits(const Object* object) const {
    return objects_.size() < kMaxNestingDepth && !objects_.contains(object);
  }
  void enter(const Object* object) { objects_.insert(object); }
  void leave(const Object* object) { objects_.erase(object); }

 private:
  std::unordered_set<const Object*> objects_;
};

// True when an entry of the registry's list equals an entry of the nested copy.
bool shares_an_entry(const Entries& registered, const Entries& nested) {
  for (const 卍parent& a : registered) {
    for (const 卍parent& b : nested) {
      if (a == b) return true;
    }
  }
  return false;
}

// An independent copy of entries for the place below path; a branch ends with an entry that
// the path does not admit, which is copied without its nested entries.
Entries copy_below(const Entries& entries, Path& path) {
  Entries copy{};
  if (!copy.reserve(entries.size())) return copy;
  for (const 卍parent& entry : entries) {
    卍parent placed = entry;
    placed.Vpare子 = Entries{};
    if (path.admits(entry.o自身)) {
      path.enter(entry.o自身);
      placed.Vpare子 = copy_below(entry.Vpare子, path);
      path.leave(entry.o自身);
    }
    copy.push_back(placed);
  }
  return copy;
}

// Gives entry copies of its child's own entries, unless it already holds one of them, then
// does the same for every nested entry.
void nest(卍parent& entry, Path& path) {
  if (!path.admits(entry.o自身)) return;
  const Entries* own = Do父Vpare子相对父ιGG.children_of(entry.o自身);
  if (own == nullptr) return;
  path.enter(entry.o自身);
  if (!shares_an_entry(*own, entry.Vpare子)) {
    Entries copy = copy_below(*own, path);
    entry.Vpare子.release();
    entry.Vpare子 = copy;
  }
  for (卍parent& nested : entry.Vpare子) nest(nested, path);
  path.leave(entry.o自身);
}

}  // namespace
}  // namespace clib::hierarchy

extern "C" {

CLIB_EXPORT void ΔΔ再建父子嵌套关系() {
  auto& registry = Do父Vpare子相对父ιGG;
  clib::console::narrow_line("ΔΔ再建父子嵌套关系 Do父Vpare子相对父ιGG.size%d",
                             static_cast<int>(registry.size()));
  for (auto& [parent, entries] : registry) {
    clib::hierarchy::Path path(parent);
    for (卍parent& entry : entries) clib::hierarchy::nest(entry, path);
  }
}

}  // extern "C"
