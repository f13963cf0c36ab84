/*
 * Frees a property record with everything below it, contents first and the record last. idp_free
 * and free_contents call each other for group members, so the recursion goes as deep as the groups
 * are nested.
 */
#include "prop/host_heap.h"
#include "prop/idproperty.h"

namespace clib {
namespace {

// Releases what prop holds, not the record itself.
void free_contents(IDProperty& prop) {
  if (prop.type == IDP_GROUP) {
    IDProperty* member = static_cast<IDProperty*>(prop.data.group.first);
    while (member != nullptr) {
      // Read before idp_free releases the member that holds the link.
      IDProperty* next = member->next;
      idp_free(member);
      member = next;
    }
    prop.data.group = ListBase{};
  } else if (prop.type == IDP_IDPARRAY) {
    auto* elements = static_cast<IDProperty*>(prop.data.pointer);
    // Element records lie inside one block, so only their contents are freed one by one; the block
    // itself goes below.
    for (int i = 0; elements != nullptr && i < prop.len; ++i) free_contents(elements[i]);
  }
  if (prop.type == IDP_STRING || prop.type == IDP_ARRAY || prop.type == IDP_IDPARRAY) {
    host_heap::release(prop.data.pointer);
    prop.data.pointer = nullptr;
  }
}

}  // namespace

void idp_free(IDProperty* prop) {
  if (prop == nullptr) return;
  free_contents(*prop);
  host_heap::release(prop);
}

}  // namespace clib
