/*
 * Supplies the library and rebuilt objects on demand, and can divert standard output for a while.
 * The object lookups check both the object's type and its data block's code before rebuilding
 * anything.
 */
#include "session.h"

#include <fcntl.h>
#include <unistd.h>

#include <iostream>

namespace clib::tool {

Library& Session::library() {
  // If loading throws, library_ stays empty and a later call tries again.
  if (!library_) library_ = std::make_unique<Library>(options_.library);
  return *library_;
}

Object* Session::mesh_object(const std::string& name) {
  blendfile::ObjectSummary found = blendfile::find_object(file_, name);
  if (found.type != host::kObjectMesh || found.data == nullptr || found.data->code != "ME")
    throw UsageError(name + " is a " + blendfile::object_type_name(found.type) +
                     " object, not a mesh object");
  return builder_.object(*found.block);
}

Object* Session::curve_object(const std::string& name) {
  blendfile::ObjectSummary found = blendfile::find_object(file_, name);
  if (found.type != host::kObjectCurve || found.data == nullptr || found.data->code != "CU")
    throw UsageError(name + " is a " + blendfile::object_type_name(found.type) +
                     " object, not a curve object");
  return builder_.object(*found.block);
}

ConsoleSilence::ConsoleSilence(bool quiet) {
  // Lines already buffered must reach the real output before the descriptor changes, or they would
  // be dropped too.
  std::fflush(stdout);
  std::cout.flush();
  if (!quiet) return;
  int null = open("/dev/null", O_WRONLY);
  if (null < 0) return;
  saved_ = dup(STDOUT_FILENO);
  if (saved_ >= 0) dup2(null, STDOUT_FILENO);
  close(null);
}

ConsoleSilence::~ConsoleSilence() {
  // Output still buffered has to leave while the descriptor points at /dev/null; flushed after the
  // dup2 below, it would show up on the real output.
  std::fflush(stdout);
  std::cout.flush();
  std::wcout.flush();
  if (saved_ < 0) return;
  dup2(saved_, STDOUT_FILENO);
  close(saved_);
}

}  // namespace clib::tool
