/*
 * Keeps a size word directly in front of each block, holding the length rounded up to a multiple
 * of four. Allocation returns the address after that word, and release steps back to it, so a
 * pointer without such a header must not be passed in. Freeing a property walks its contents and
 * ends in the same release.
 */
#include "support/default_allocator.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "prop/idproperty.h"

namespace clib::test::default_allocator {
namespace {

constexpr std::size_t kFlagBits = 3;

std::size_t* header_address(const void* block) {
  return static_cast<std::size_t*>(const_cast<void*>(block)) - 1;
}

// Leaves prop itself allocated, because elements of an IDP_IDPARRAY lie inside one shared block
// and have no header of their own.
void free_contents(IDProperty& prop) {
  if (prop.type == IDP_GROUP) {
    auto* member = static_cast<IDProperty*>(prop.data.group.first);
    while (member != nullptr) {
      // Read before the member is freed, since release overwrites it with 0xff.
      IDProperty* next = member->next;
      free_property(member);
      member = next;
    }
    prop.data.group = ListBase{};
  } else if (prop.type == IDP_IDPARRAY) {
    auto* elements = static_cast<IDProperty*>(prop.data.pointer);
    for (int i = 0; elements != nullptr && i < prop.len; ++i) free_contents(elements[i]);
  }
  if (prop.type == IDP_STRING || prop.type == IDP_ARRAY || prop.type == IDP_IDPARRAY) {
    release(prop.data.pointer);
    prop.data.pointer = nullptr;
  }
}

}  // namespace

std::size_t header(const void* block) {
  std::size_t word;
  std::memcpy(&word, header_address(block), sizeof word);
  return word;
}

std::size_t length(const void* block) {
  return header(block) & ~kFlagBits;
}

void* allocate(std::size_t bytes) {
  // 5 bytes become 8, and 0 stays 0, leaving a block of just the header.
  std::size_t rounded = (bytes + 3) & ~std::size_t{3};
  auto* address = static_cast<std::size_t*>(runtime_allocate(sizeof(std::size_t) + rounded));
  if (address == nullptr) throw std::bad_alloc();
  *address = rounded;
  return address + 1;
}

void release(void* block) {
  if (block == nullptr) return;
  std::size_t word = header(block);
  if ((word & kFlagBits) != 0) {
    std::fprintf(stderr, "a block's header carries allocator flags %zu; it is kept\n",
                 word & kFlagBits);
    std::abort();
  }
  // Blender's debug builds fill a block as long as its header says before they release it.
  std::memset(block, 0xff, word);
  runtime_release(header_address(block));
}

// A flat copy of the rounded length: pointers inside still refer to the original's data, and flag
// bits are not carried over.
void* duplicate(const void* block) {
  std::size_t bytes = length(block);
  void* copy = allocate(bytes);
  std::memcpy(copy, block, bytes);
  return copy;
}

void free_property(IDProperty* prop) {
  if (prop == nullptr) return;
  free_contents(*prop);
  release(prop);
}

}  // namespace clib::test::default_allocator
