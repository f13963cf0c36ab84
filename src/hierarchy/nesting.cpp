#include <cstddef>
#include <unordered_set>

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

// The objects above an entry: its key and the children of the entries it is nested in.
struct Path {
  std::unordered_set<const Object*> objects;
  std::size_t depth = 0;
};

// Gives entry copies of its child's own entries, unless it already holds one of them, then
// does the same for every nested entry. A child met again on its own path (a loop in the
// parent links) is left as a leaf.
void nest(卍parent& entry, Path& above) {
  if (above.depth >= kMaxNestingDepth || above.objects.contains(entry.o自身)) return;
  const Entries* own = Do父Vpare子相对父ιGG.children_of(entry.o自身);
  if (own == nullptr) return;
  if (!shares_an_entry(*own, entry.Vpare子)) {
    Entries copy = copy_entries(*own, kMaxNestingDepth - above.depth);
    entry.Vpare子.release();
    entry.Vpare子 = copy;
  }
  above.objects.insert(entry.o自身);
  ++above.depth;
  for (卍parent& nested : entry.Vpare子) nest(nested, above);
  --above.depth;
  above.objects.erase(entry.o自身);
}

}  // namespace
}  // namespace clib::hierarchy

extern "C" {

CLIB_EXPORT void ΔΔ再建父子嵌套关系() {
  auto& registry = Do父Vpare子相对父ιGG;
  clib::console::narrow_line("ΔΔ再建父子嵌套关系 Do父Vpare子相对父ιGG.size%d",
                             static_cast<int>(registry.size()));
  for (auto& [parent, entries] : registry) {
    clib::hierarchy::Path above{{parent}, 1};
    for (卍parent& entry : entries) clib::hierarchy::nest(entry, above);
  }
}

}  // extern "C"
