/*
 * Picks one of a node's two socket lists and hands it to the generic list search, with the offset
 * at which a socket keeps its identifier.
 */
#include <cstddef>

#include "frame/listbase.h"
#include "prop/idproperty.h"

namespace clib {

bNodeSocket* node_find_socket(const bNode* node, int in_out, const char* identifier) {
  if (node == nullptr || identifier == nullptr) return nullptr;
  const ListBase& sockets = in_out == 1 ? node->inputs : node->outputs;
  return static_cast<bNodeSocket*>(
      listbase_find_string(&sockets, identifier, offsetof(bNodeSocket, identifier)));
}

}  // namespace clib
