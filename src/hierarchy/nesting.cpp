#include <algorithm>
#include <vector>

#include "frame/console.h"
#include "hierarchy/exports.h"
#include "hierarchy/registry.h"

namespace clib::hierarchy {
namespace {

// True when an entry of the registry's list equals an entry of the nested copy.
bool shares_an_entry(const Entries& registered, const Entries& nested) {
  for (const 卍parent& a : registered) {
    for (const 卍parent& b : nested) {
      if (a == b) return true;
    }
  }
  return false;
}

// Gives entry (at depth path.size(), below the objects of path) copies of its child's own
// entries, unless it already holds one of them, then does the same for every nested entry.
// A child met again on its own path (a loop in the parent links) is left as a leaf.
void nest(卍parent& entry, std::vector<const Object*>& path) {
  if (path.size() >= kMaxNestingDepth) return;
  if (std::find(path.begin(), path.end(), entry.o自身) != path.end()) return;
  const Entries* own = Do父Vpare子相对父ιGG.children_of(entry.o自身);
  if (own == nullptr) return;
  if (!shares_an_entry(*own, entry.Vpare子)) {
    Entries copy = copy_entries(*own, kMaxNestingDepth - path.size());
    entry.Vpare子.release();
    entry.Vpare子 = copy;
  }
  path.push_back(entry.o自身);
  for (卍parent& nested : entry.Vpare子) nest(nested, path);
  path.pop_back();
}

}  // namespace
}  // namespace clib::hierarchy

extern "C" {

CLIB_EXPORT void ΔΔ再建父子嵌套关系() {
  auto& registry = Do父Vpare子相对父ιGG;
  clib::console::narrow_line("ΔΔ再建父子嵌套关系 Do父Vpare子相对父ιGG.size%d",
                             static_cast<int>(registry.size()));
  std::vector<const Object*> path;
  for (auto& [parent, entries] : registry) {
    path.assign(1, parent);
    for (卍parent& entry : entries) clib::hierarchy::nest(entry, path);
  }
}

}  // extern "C"
