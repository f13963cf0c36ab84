// The platform's side of host_heap: the host's own allocator, where the process offers one,
// and the C heap Blender's runtime frees into. One implementation per platform
// (host_heap_linux.cpp, host_heap_windows.cpp).
#pragma once

#include <cstddef>

namespace clib::host_heap::platform {

using AllocateFn = void* (*)(std::size_t, const char*);
using FreeFn = void (*)(void*);

struct HostAllocator {
  AllocateFn calloc_n = nullptr;
  AllocateFn malloc_n = nullptr;
  FreeFn free_n = nullptr;
  bool present() const { return calloc_n != nullptr && malloc_n != nullptr && free_n != nullptr; }
};

// The host's MEM_callocN, MEM_mallocN and MEM_freeN, or an allocator that is not present.
HostAllocator host_allocator();

// bytes (more than zero) from the C heap, zero-filled when asked; null when exhausted.
void* c_heap_allocate(std::size_t bytes, bool zero_filled);
// Returns an address c_heap_allocate gave.
void c_heap_release(void* address);

}  // namespace clib::host_heap::platform
