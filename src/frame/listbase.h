// Blender's doubly linked lists (ListBase) as CLIB walks and extends them.
#pragma once

#include <cstddef>

#include "frame/host.h"

namespace clib {

// Appends link at the end of list; a null link is ignored.
void listbase_add_tail(ListBase* list, void* link);

// The first link whose zero-terminated text at byte offset field_offset equals text, or null.
void* listbase_find_string(const ListBase* list, const char* text, std::size_t field_offset);

// Copies at most n - 1 bytes of source into target and always terminates (n > 0).
void bounded_strcpy(char* target, const char* source, std::size_t n);

// Calls visit(T*) for every link of list in order; the links must be of type T.
template <class T, class Visit>
void for_each_link(const ListBase& list, Visit&& visit) {
  for (T* link = static_cast<T*>(list.first); link != nullptr; link = link->next) visit(link);
}

}  // namespace clib
