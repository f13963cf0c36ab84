#include "nodes/socket_values.h"

namespace clib::nodes {
namespace {

constexpr short kBooleanSocket = 4;

void* value_record(bNodeSocket* socket) {
  if (socket == nullptr || socket->type == kBooleanSocket) return nullptr;
  return socket->default_value;
}

}  // namespace

int* socket_int_value(bNodeSocket* socket) {
  void* record = value_record(socket);
  return record != nullptr ? &static_cast<bNodeSocketValueInt*>(record)->value : nullptr;
}

float* socket_vector_value(bNodeSocket* socket) {
  void* record = value_record(socket);
  return record != nullptr ? static_cast<bNodeSocketValueVector*>(record)->value : nullptr;
}

}  // namespace clib::nodes
