// Windows: the Blender executable exports nothing, so the host's allocator is never found.
// Blender's C runtime allocates from the process heap, which is where its MEM_freeN returns
// a block, so CLIB's blocks come from there too.
#include <windows.h>

#include "prop/host_heap_platform.h"

namespace clib::host_heap::platform {

HostAllocator host_allocator() {
  return {};
}

void* c_heap_allocate(std::size_t bytes, bool zero_filled) {
  return HeapAlloc(GetProcessHeap(), zero_filled ? HEAP_ZERO_MEMORY : 0, bytes);
}

void c_heap_release(void* address) {
  HeapFree(GetProcessHeap(), 0, address);
}

}  // namespace clib::host_heap::platform
