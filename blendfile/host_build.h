// Rebuilds a file's objects, meshes (with their shape keys) and curves in memory, laid out as
// Blender 2.79 holds them (CLIB's host views, frame/host.h), so that CLIB's exports can run on
// them as they would inside Blender. Pointers between the rebuilt records are relinked from the
// file's old addresses; every index a mesh holds is checked against its counts first, so the
// rebuilt data never leads an export outside its arrays.
#pragma once

#include <cstddef>
#include <map>
#include <vector>

#include "blendfile/file.h"
#include "frame/host.h"

namespace clib::blendfile {

// Zero-filled storage that lives as long as the allocator.
class Allocator {
 public:
  virtual ~Allocator() = default;
  virtual void* allocate(std::size_t bytes) = 0;
  template <class T>
  T* make(std::size_t count = 1) {
    return static_cast<T*>(allocate(sizeof(T) * count));
  }
};

// An allocator that frees everything it handed out when it is destroyed.
class Arena final : public Allocator {
 public:
  Arena() = default;
  Arena(const Arena&) = delete;
  Arena& operator=(const Arena&) = delete;
  ~Arena() override;
  void* allocate(std::size_t bytes) override;

 private:
  std::vector<void*> blocks_;
};

// Builds each block once: objects sharing a mesh get the same rebuilt Mesh. Throws Error when a
// record is damaged (indices out of range, pointers to nowhere, arrays too short); a record that
// failed is never handed out later half built.
class HostBuilder {
 public:
  HostBuilder(const File& file, Allocator& allocator) : file_(file), allocator_(allocator) {}

  // The object with its mesh or curve data; other data is left null, and so is the parent.
  Object* object(const Block& ob);
  Mesh* mesh(const Block& me);
  Curve* curve(const Block& cu);

 private:
  Key* key(std::uint64_t address, const Mesh& mesh, const std::string& owner);
  const File& file_;
  Allocator& allocator_;
  std::map<const Block*, void*> built_;
};

}  // namespace clib::blendfile
