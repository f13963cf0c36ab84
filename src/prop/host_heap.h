// Memory for the property records and buffers CLIB attaches to Blender data.
//
// Blender frees a custom property together with its owner (a node, a socket, an ID), with
// its own guarded allocator, which expects its own block headers. So when CLIB runs inside
// Blender, every record and buffer it attaches comes from that allocator: the host's
// MEM_callocN, MEM_mallocN and MEM_freeN, found in the process's global symbol scope (the
// Blender executable exports its symbols for Python's extension modules). Elsewhere (the
// tests, any other host) the C library's calloc, malloc and free serve, and whoever holds such
// a record releases it with free(). One allocator is chosen for all three at each call; the
// two are never mixed while a host stays loaded.
#pragma once

#include <cstddef>

namespace clib::host_heap {

// Zero-filled block of bytes; what names the block for the host's allocator.
void* zeroed(std::size_t bytes, const char* what);
// Block of bytes with undefined contents.
void* uninitialised(std::size_t bytes, const char* what);
// Releases a block from zeroed() or uninitialised(); null is ignored.
void release(void* block);

}  // namespace clib::host_heap
