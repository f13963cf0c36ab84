// The value records behind node sockets. A socket's value record has the layout of its kind;
// the int and vector views below are refused for a socket without a record and for a boolean
// socket, whose record (one char and padding) is shorter than either view.
#pragma once

#include "frame/host.h"

namespace clib::nodes {

// The value field of an integer socket's value record; null when there is none to use.
int* socket_int_value(bNodeSocket* socket);

// The three floats of a vector socket's value record; null when there are none to use.
float* socket_vector_value(bNodeSocket* socket);

}  // namespace clib::nodes
