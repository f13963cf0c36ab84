/*
 * Links are chained in place through their own next and prev pointers, so nothing here allocates
 * or frees.
 */
#include "frame/listbase.h"

#include <cstring>

namespace clib {

void listbase_add_tail(ListBase* list, void* link) {
  if (link == nullptr) return;
  Link* added = static_cast<Link*>(link);
  Link* last = static_cast<Link*>(list->last);
  added->next = nullptr;
  added->prev = last;
  if (last != nullptr) last->next = added;
  // In an empty list the new link becomes both first and last.
  if (list->first == nullptr) list->first = added;
  list->last = added;
}

void* listbase_find_string(const ListBase* list, const char* text, std::size_t field_offset) {
  for (Link* link = static_cast<Link*>(list->first); link != nullptr; link = link->next) {
    const char* field = reinterpret_cast<const char*>(link) + field_offset;
    if (std::strcmp(field, text) == 0) return link;
  }
  return nullptr;
}

void bounded_strcpy(char* target, const char* source, std::size_t n) {
  if (n == 0) return;
  // With n = 4 and "abcdef", length is 3 and the terminator lands in target[3].
  std::size_t length = strnlen(source, n - 1);
  std::memcpy(target, source, length);
  target[length] = '\0';
}

}  // namespace clib
