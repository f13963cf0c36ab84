#include "prop/host_heap.h"

#include <cstdint>
#include <cstring>

#include "prop/host_heap_platform.h"

namespace clib::host_heap {
namespace {

// Largest request whose rounded length and header still fit in a size_t.
constexpr std::size_t kLargestRequest = (SIZE_MAX - kHeaderBytes) & ~std::size_t{3};

void* headed_block(std::size_t bytes, bool zero_filled) {
  std::size_t header = header_for(bytes);
  if (header == 0 && bytes != 0) return nullptr;
  void* address = platform::c_heap_allocate(kHeaderBytes + header, zero_filled);
  if (address == nullptr) return nullptr;
  std::memcpy(address, &header, kHeaderBytes);
  return static_cast<char*>(address) + kHeaderBytes;
}

}  // namespace

std::size_t header_for(std::size_t bytes) {
  if (bytes > kLargestRequest) return 0;
  return (bytes + 3) & ~std::size_t{3};
}

void* zeroed(std::size_t bytes, const char* what) {
  platform::HostAllocator host = platform::host_allocator();
  if (host.present()) return host.calloc_n(bytes, what);
  return headed_block(bytes, true);
}

void* uninitialised(std::size_t bytes, const char* what) {
  platform::HostAllocator host = platform::host_allocator();
  if (host.present()) return host.malloc_n(bytes, what);
  return headed_block(bytes, false);
}

void release(void* block) {
  if (block == nullptr) return;
  platform::HostAllocator host = platform::host_allocator();
  if (host.present()) {
    host.free_n(block);
  } else {
    platform::c_heap_release(static_cast<char*>(block) - kHeaderBytes);
  }
}

}  // namespace clib::host_heap
