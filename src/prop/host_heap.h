// Memory for the property records and buffers CLIB attaches to Blender data.
//
// Blender frees a custom property together with its owner (a node, a socket, an ID) with its
// own allocator. Where the process offers that allocator's functions (MEM_callocN,
// MEM_mallocN, MEM_freeN, found in the global symbol scope on Linux), every block comes from
// them. Otherwise every block is laid out the way Blender's default allocator lays out its
// own, so that its MEM_freeN can release it:
//
//   [size_t header][bytes ...]
//                  ^ the address handed out
//
// The header holds the block's length rounded up to a multiple of 4; its two low bits are
// the allocator's flags (bit 0: mapped with mmap; bit 1: aligned block) and stay clear. As
// many bytes as the header says follow it (a 9-byte request gets 12). The header and block
// come from the heap Blender's C runtime frees into: malloc/calloc as the process resolves
// them on Linux, the process heap on Windows. The address handed out is 8 bytes past one the
// C heap returned (16-aligned from glibc's malloc and the Windows heap, at least 8-aligned
// from any x86-64 malloc), so it is 8-aligned, never 16-aligned from glibc or the Windows
// heap: enough for every field of a property record and every element type of a property
// array, as in Blender's own blocks.
//
// release() undoes either form. One allocator is chosen for all three functions at each call;
// the two are never mixed while a host stays loaded.
#pragma once

#include <cstddef>

namespace clib::host_heap {

// Bytes in front of every block taken from the C heap.
inline constexpr std::size_t kHeaderBytes = sizeof(std::size_t);
// Low bits of the header that carry the allocator's flags rather than length.
inline constexpr std::size_t kHeaderFlagMapped = 1;
inline constexpr std::size_t kHeaderFlagAligned = 2;

// The header written in front of a block of bytes: bytes rounded up to a multiple of 4.
// Zero for zero bytes, and for a request too large to be rounded and carried with its header
// (which then gets no block).
std::size_t header_for(std::size_t bytes);

// Zero-filled block of bytes; what names the block for the host's allocator.
void* zeroed(std::size_t bytes, const char* what);
// Block of bytes with undefined contents.
void* uninitialised(std::size_t bytes, const char* what);
// Releases a block from zeroed() or uninitialised(); null is ignored.
void release(void* block);

}  // namespace clib::host_heap
