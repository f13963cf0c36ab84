/*
 * Serves the allocator from calloc and free, so an exhausted heap shows up as null.
 */
#include <cstdlib>

#include "support/default_allocator.h"

namespace clib::test::default_allocator {

void* runtime_allocate(std::size_t bytes) {
  return std::calloc(1, bytes);
}

void runtime_release(void* address) {
  std::free(address);
}

}  // namespace clib::test::default_allocator
