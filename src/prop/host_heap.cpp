// Linux: the host's allocator is looked up with dlsym in the global scope. Blender declares
// MEM_callocN and its siblings as function-pointer variables; a host that exports them as
// plain functions is served too (the symbol's ELF type tells which).
#include "prop/host_heap.h"

#include <dlfcn.h>
#include <link.h>

#include <cstdlib>

namespace clib::host_heap {
namespace {

using AllocateFn = void* (*)(std::size_t, const char*);
using FreeFn = void (*)(void*);

template <class Fn>
Fn find_host_function(const char* name) {
  void* symbol = dlsym(RTLD_DEFAULT, name);
  if (symbol == nullptr) return nullptr;
  Dl_info info;
  void* found_entry = nullptr;
  if (dladdr1(symbol, &info, &found_entry, RTLD_DL_SYMENT) == 0 || found_entry == nullptr)
    return nullptr;
  const auto* entry = static_cast<const ElfW(Sym)*>(found_entry);
  switch (ELF64_ST_TYPE(entry->st_info)) {
    case STT_OBJECT:
      return *static_cast<Fn*>(symbol);
    case STT_FUNC:
      return reinterpret_cast<Fn>(symbol);
    default:
      return nullptr;
  }
}

struct HostAllocator {
  AllocateFn calloc_n = nullptr;
  AllocateFn malloc_n = nullptr;
  FreeFn free_n = nullptr;
  bool present() const { return calloc_n != nullptr && malloc_n != nullptr && free_n != nullptr; }
};

HostAllocator host_allocator() {
  return {find_host_function<AllocateFn>("MEM_callocN"),
          find_host_function<AllocateFn>("MEM_mallocN"), find_host_function<FreeFn>("MEM_freeN")};
}

}  // namespace

void* zeroed(std::size_t bytes, const char* what) {
  HostAllocator host = host_allocator();
  if (host.present()) return host.calloc_n(bytes, what);
  return std::calloc(1, bytes == 0 ? 1 : bytes);
}

void* uninitialised(std::size_t bytes, const char* what) {
  HostAllocator host = host_allocator();
  if (host.present()) return host.malloc_n(bytes, what);
  return std::malloc(bytes == 0 ? 1 : bytes);
}

void release(void* block) {
  if (block == nullptr) return;
  HostAllocator host = host_allocator();
  if (host.present()) {
    host.free_n(block);
  } else {
    std::free(block);
  }
}

}  // namespace clib::host_heap
