// Blender's C runtime on Windows allocates from the process heap. Releasing an address that
// is not the start of one of its blocks ends the program, as a damaged heap would.
#include <windows.h>

#include <cstdio>
#include <cstdlib>

#include "support/default_allocator.h"

namespace clib::test::default_allocator {

void* runtime_allocate(std::size_t bytes) {
  return HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, bytes);
}

void runtime_release(void* address) {
  HANDLE heap = GetProcessHeap();
  if (!HeapValidate(heap, 0, address) || !HeapFree(heap, 0, address)) {
    std::fprintf(stderr, "the process heap refused to release %p\n", address);
    std::abort();
  }
}

}  // namespace clib::test::default_allocator
