// Linux: the host's allocator is looked up with dlsym in the global scope. Blender declares
// MEM_callocN and its siblings as function-pointer variables; a host that exports them as
// plain functions is served too (the symbol's ELF type tells which). Without them, blocks
// come from malloc and calloc as the process resolves them (a Blender linked with jemalloc
// has them serve both its blocks and CLIB's).
#include <dlfcn.h>
#include <link.h>

#include <cstdlib>

#include "prop/host_heap_platform.h"

namespace clib::host_heap::platform {
namespace {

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

}  // namespace

HostAllocator host_allocator() {
  return {find_host_function<AllocateFn>("MEM_callocN"),
          find_host_function<AllocateFn>("MEM_mallocN"), find_host_function<FreeFn>("MEM_freeN")};
}

void* c_heap_allocate(std::size_t bytes, bool zero_filled) {
  return zero_filled ? std::calloc(1, bytes) : std::malloc(bytes);
}

void c_heap_release(void* address) {
  std::free(address);
}

}  // namespace clib::host_heap::platform
