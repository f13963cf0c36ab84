// Blender's default allocator as the test host: how Blender makes and releases the blocks of
// its ID properties, so that the tests release what CLIB attaches the way Blender would.
//
// A block is a size_t header followed by the block: the header holds the length rounded up
// to a multiple of 4, its bit 0 marks a block mapped with mmap and bit 1 an aligned block;
// the address handed out is the one after the header. Release reads the header and returns
// the header's address to the C runtime's heap (free on Linux, the process heap on Windows).
#pragma once

#include <cstddef>

#include "frame/host.h"

namespace clib::test::default_allocator {

// The header in front of block.
std::size_t header(const void* block);
// The block's length as the allocator knows it: the header without its flag bits.
std::size_t length(const void* block);

// A zero-filled block of bytes (as MEM_callocN); throws std::bad_alloc when exhausted.
void* allocate(std::size_t bytes);
// Releases block (as MEM_freeN), first filling as many bytes as its header says, as Blender's
// debug builds do. A header with a flag bit set, which neither this allocator nor CLIB ever
// writes, is reported and ends the program. Null is ignored.
void release(void* block);
// A copy of block as long as its header says (as MEM_dupallocN).
void* duplicate(const void* block);

// Releases a property tree the way Blender frees a property with its owner: a group's members
// first, an IDP_IDPARRAY's element contents and then its elements, a string's or an array's
// buffer, then the record. Null is ignored.
void free_property(IDProperty* prop);

// The C runtime heap under the allocator, one implementation per platform.
void* runtime_allocate(std::size_t bytes);  // zero-filled
void runtime_release(void* address);

}  // namespace clib::test::default_allocator
