/*
 * Rebuilds a mesh from a .blend file in memory that belongs to the test host. The file is loaded,
 * its blocks are scanned in order for a mesh with the wanted name, and HostBuilder copies the
 * first match through an allocator that forwards to the host. A reader error or a missing mesh
 * ends in a null return, with the reason stored when the caller asked for it.
 */
#include "support/blend_mesh.h"

#include <optional>
#include <utility>

#include "blendfile/host_build.h"
#include "support/blend_file.h"

namespace clib::test {
namespace {

// The reader's rebuild allocates from the test host, which frees it with everything else.
class HostAllocator final : public blendfile::Allocator {
 public:
  explicit HostAllocator(Host& host) : host_(host) {}
  void* allocate(std::size_t bytes) override { return host_.allocate(bytes); }

 private:
  Host& host_;
};

// Anything with a forward slash is used as a path unchanged; a bare name such as "a.blend" is
// looked up in the sample folder.
std::string resolve(std::string_view file) {
  if (file.find('/') != std::string_view::npos) return std::string(file);
  return blend::shared_blend_dir() + "/" + std::string(file);
}

}  // namespace

Mesh* load_blend_mesh(Host& host, std::string_view file_name, std::string_view mesh_name,
                      std::string* why) {
  try {
    blendfile::File file = blendfile::File::load(resolve(file_name));
    for (const blendfile::Block& block : file.blocks()) {
      if (block.code != "ME") continue;
      std::string name = file.record(block, "Mesh", 0).text("id.name");
      // id.name starts with the two-character block code, so comparison begins at index 2 and
      // "MEQuad" matches "Quad". The size test must come first, because compare throws when its
      // start lies past the end of the string.
      if (!mesh_name.empty() &&
          (name.size() < 2 || name.compare(2, std::string::npos, mesh_name) != 0))
        continue;
      // The adapter dies with this iteration, but the memory it hands out is the host's, so the
      // returned mesh outlives it.
      HostAllocator allocator(host);
      Mesh* mesh = blendfile::HostBuilder(file, allocator).mesh(block);
      host.watch_properties(&mesh->id.properties);
      return mesh;
    }
    if (why != nullptr) *why = "no such mesh in " + std::string(file_name);
  } catch (const blendfile::Error& e) {
    if (why != nullptr) *why = e.what();
  }
  return nullptr;
}

}  // namespace clib::test
