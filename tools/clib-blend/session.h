// One run of clib-blend: the parsed file, its objects rebuilt on demand in host layout, and
// libCLIB.so loaded on first use.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "blendfile/file.h"
#include "blendfile/host_build.h"
#include "blendfile/objects.h"
#include "library.h"
#include "options.h"

namespace clib::tool {

class Session {
 public:
  Session(const Options& options, const blendfile::File& file)
      : options_(options), file_(file), builder_(file, arena_) {}

  const Options& options() const { return options_; }
  const blendfile::File& file() const { return file_; }
  Library& library();

  // The named object rebuilt; throws blendfile::Error when absent, UsageError when it is not
  // a mesh (or a curve for curve()).
  Object* mesh_object(const std::string& name);
  Object* curve_object(const std::string& name);
  blendfile::Allocator& allocator() { return arena_; }

 private:
  const Options& options_;
  const blendfile::File& file_;
  blendfile::Arena arena_;
  blendfile::HostBuilder builder_;
  std::unique_ptr<Library> library_;
};

// While alive, and when quiet is set, the library's console lines on standard output are
// dropped; clib-blend's own lines are printed outside it.
class ConsoleSilence {
 public:
  explicit ConsoleSilence(bool quiet);
  ~ConsoleSilence();
  ConsoleSilence(const ConsoleSilence&) = delete;
  ConsoleSilence& operator=(const ConsoleSilence&) = delete;

 private:
  int saved_ = -1;
};

// Each command prints its results on standard output and returns the exit status.
int list_objects(Session& session);
int run_triangles(Session& session);
int run_normals(Session& session);
int run_faces(Session& session);
int run_lengths(Session& session);
int run_frames(Session& session);
int run_keys(Session& session);

}  // namespace clib::tool
