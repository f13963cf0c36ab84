// Blender's C runtime on Windows allocates from the process heap.
#include <windows.h>

#include "support/default_allocator.h"

namespace clib::test::default_allocator {

void* runtime_allocate(std::size_t bytes) {
  return HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, bytes);
}

void runtime_release(void* address) {
  HeapFree(GetProcessHeap(), 0, address);
}

}  // namespace clib::test::default_allocator
