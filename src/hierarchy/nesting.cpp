#include <cstddef>
#include <unordered_set>
#include <vector>

#include "frame/console.h"
#include "frame/guard.h"
#include "hierarchy/exports.h"
#include "hierarchy/registry.h"

namespace clib::hierarchy {
namespace {

// The objects above the place being worked on: the key, then the children of the entries that
// place lies in, top first.
class Path {
 public:
  explicit Path(const Object* key) { enter(key); }

  std::size_t depth() const { return order_.size(); }
  bool holds(const Object* object) const { return on_path_.contains(object); }
  void enter(const Object* object) {
    order_.push_back(object);
    on_path_.insert(object);
  }
  // Back up to the first depth objects.
  void rise_to(std::size_t depth) {
    while (order_.size() > depth) {
      on_path_.erase(order_.back());
      order_.pop_back();
    }
  }

 private:
  std::vector<const Object*> order_;
  std::unordered_set<const Object*> on_path_;
};

// One piece of the rebuild of a key's tree. The pieces run in depth-first order from a work
// list, so a long chain of parents deepens the list and never the stack.
struct Step {
  enum Kind { kNest, kCopy } kind;
  卍parent* entry;         // the entry to nest, or the copy to fill
  const 卍parent* source;  // for a copy: the registered entry it copies
  std::size_t depth;       // the number of objects above the entry, the key included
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

class Rebuild {
 public:
  explicit Rebuild(const Object* key) : path_(key) {}

  void run(Entries& entries) {
    schedule_nesting(entries, path_.depth());
    while (!steps_.empty()) {
      Step step = steps_.back();
      steps_.pop_back();
      path_.rise_to(step.depth);
      if (step.kind == Step::kNest) {
        nest(*step.entry);
      } else {
        copy(*step.entry, *step.source);
      }
    }
  }

 private:
  // The nesting step for the entries, first entry first.
  void schedule_nesting(Entries& entries, std::size_t depth) {
    for (std::size_t i = entries.size(); i-- > 0;) {
      steps_.push_back({Step::kNest, &entries.first[i], nullptr, depth});
    }
  }

  // Gives entry copies of its child's own entries, unless it already holds one of them, then
  // nests every nested entry. An entry whose child is already above it (parent links that
  // loop) is left as it is.
  void nest(卍parent& entry) {
    if (path_.holds(entry.o自身)) return;
    const Entries* own = Do父Vpare子相对父ιGG.children_of(entry.o自身);
    if (own == nullptr) return;
    path_.enter(entry.o自身);
    const bool nested_already = shares_an_entry(*own, entry.Vpare子);
    if (!nested_already) {
      entry.Vpare子.release();
      entry.Vpare子 = records_of(*own);
    }
    // The copies are completed before any of them is nested.
    schedule_nesting(entry.Vpare子, path_.depth());
    if (!nested_already) schedule_copies(entry.Vpare子, *own);
  }

  // Fills copy's nested entries from source's, down to the leaves. A branch ends at an
  // entry whose child is already above it, copied without nested entries.
  void copy(卍parent& copy, const 卍parent& source) {
    if (path_.holds(source.o自身)) return;
    path_.enter(source.o自身);
    copy.Vpare子 = records_of(source.Vpare子);
    schedule_copies(copy.Vpare子, source.Vpare子);
  }

  void schedule_copies(Entries& copies, const Entries& sources) {
    for (std::size_t i = copies.size(); i-- > 0;) {
      steps_.push_back({Step::kCopy, &copies.first[i], &sources.first[i], path_.depth()});
    }
  }

  Path path_;
  std::vector<Step> steps_;
};

}  // namespace
}  // namespace clib::hierarchy

extern "C" {

CLIB_EXPORT void ΔΔ再建父子嵌套关系() {
  clib::guarded(__func__, [&] {
    auto& registry = Do父Vpare子相对父ιGG;
    clib::console::narrow_line("ΔΔ再建父子嵌套关系 Do父Vpare子相对父ιGG.size%d",
                               static_cast<int>(registry.size()));
    for (auto& [parent, entries] : registry) clib::hierarchy::Rebuild(parent).run(entries);
  });
}

}  // extern "C"
