#include "support/blend_mesh.h"

#include <optional>
#include <utility>

#include "frame/listbase.h"
#include "support/blend_file.h"

namespace clib::test {
namespace {

using blend::Block;
using blend::File;

// Reads fields of the count records of struct struct_name held by the block at old_address.
class ArrayCopier {
 public:
  ArrayCopier(const File& file, std::uint64_t old_address, const char* struct_name, int count)
      : file_(file), block_(file.block_at(old_address)), layout_(file.find_struct(struct_name)) {
    if (block_ == nullptr || layout_ == nullptr || count < 0 ||
        block_->length < layout_->size * static_cast<std::size_t>(count))
      block_ = nullptr;
  }
  bool ok() const { return block_ != nullptr; }

  std::int64_t integer(int element, const char* field, std::size_t index = 0) const {
    const blend::Field* f = layout_->field(field);
    if (f == nullptr || f->count == 0) return 0;
    std::size_t width = f->size / f->count;
    return file_.read_int(*block_, element * layout_->size + f->offset + index * width, width);
  }
  float real(int element, const char* field, std::size_t index = 0) const {
    const blend::Field* f = layout_->field(field);
    if (f == nullptr) return 0;
    return file_.read_float(*block_, element * layout_->size + f->offset + index * 4);
  }

 private:
  const File& file_;
  const Block* block_;
  const blend::Struct* layout_;
};

std::string resolve(std::string_view file) {
  if (file.find('/') != std::string_view::npos) return std::string(file);
  return blend::shared_blend_dir() + "/" + std::string(file);
}

bool say(std::string* why, std::string reason) {
  if (why != nullptr) *why = std::move(reason);
  return false;
}

}  // namespace

Mesh* load_blend_mesh(Host& host, std::string_view file_name, std::string_view mesh_name,
                      std::string* why) {
  std::optional<File> file = File::read(resolve(file_name), why);
  if (!file) return nullptr;
  auto name_at = file->offset_of("Mesh", "id.name");
  auto at = [&](const char* field) { return file->offset_of("Mesh", field).value_or(0); };
  if (!name_at) return say(why, "no Mesh in the struct catalogue"), nullptr;

  const Block* found = nullptr;
  for (const Block& block : file->blocks()) {
    if (block.code != "ME") continue;
    std::string name = file->read_text(block, *name_at, 66);
    if (mesh_name.empty() || name.substr(2) == mesh_name) {
      found = &block;
      break;
    }
  }
  if (found == nullptr) return say(why, "no such mesh in " + std::string(file_name)), nullptr;
  const Block& me = *found;

  Mesh* mesh = host.make<Mesh>();
  bounded_strcpy(mesh->id.name, file->read_text(me, *name_at, 66).c_str(), sizeof mesh->id.name);
  host.watch_properties(&mesh->id.properties);
  mesh->totvert = static_cast<int>(file->read_int(me, at("totvert"), 4));
  mesh->totedge = static_cast<int>(file->read_int(me, at("totedge"), 4));
  mesh->totpoly = static_cast<int>(file->read_int(me, at("totpoly"), 4));
  mesh->totloop = static_cast<int>(file->read_int(me, at("totloop"), 4));

  ArrayCopier verts(*file, file->read_pointer(me, at("mvert")), "MVert", mesh->totvert);
  ArrayCopier edges(*file, file->read_pointer(me, at("medge")), "MEdge", mesh->totedge);
  ArrayCopier polys(*file, file->read_pointer(me, at("mpoly")), "MPoly", mesh->totpoly);
  ArrayCopier loops(*file, file->read_pointer(me, at("mloop")), "MLoop", mesh->totloop);
  if (!verts.ok() || !edges.ok() || !polys.ok() || !loops.ok())
    return say(why, "mesh arrays missing in " + std::string(file_name)), nullptr;

  mesh->mvert = host.make<MVert>(mesh->totvert);
  for (int i = 0; i < mesh->totvert; ++i) {
    for (int axis = 0; axis < 3; ++axis) {
      mesh->mvert[i].co[axis] = verts.real(i, "co", axis);
      mesh->mvert[i].no[axis] = static_cast<short>(verts.integer(i, "no", axis));
    }
    mesh->mvert[i].flag = static_cast<char>(verts.integer(i, "flag"));
    mesh->mvert[i].bweight = static_cast<char>(verts.integer(i, "bweight"));
  }
  mesh->medge = host.make<MEdge>(mesh->totedge);
  for (int i = 0; i < mesh->totedge; ++i) {
    mesh->medge[i].v1 = static_cast<int>(edges.integer(i, "v1"));
    mesh->medge[i].v2 = static_cast<int>(edges.integer(i, "v2"));
    mesh->medge[i].crease = static_cast<char>(edges.integer(i, "crease"));
    mesh->medge[i].bweight = static_cast<char>(edges.integer(i, "bweight"));
    mesh->medge[i].flag = static_cast<short>(edges.integer(i, "flag"));
  }
  mesh->mpoly = host.make<MPoly>(mesh->totpoly);
  for (int i = 0; i < mesh->totpoly; ++i) {
    mesh->mpoly[i].loopstart = static_cast<int>(polys.integer(i, "loopstart"));
    mesh->mpoly[i].totloop = static_cast<int>(polys.integer(i, "totloop"));
    mesh->mpoly[i].mat_nr = static_cast<short>(polys.integer(i, "mat_nr"));
    mesh->mpoly[i].flag = static_cast<char>(polys.integer(i, "flag"));
  }
  mesh->mloop = host.make<MLoop>(mesh->totloop);
  for (int i = 0; i < mesh->totloop; ++i) {
    mesh->mloop[i].v = static_cast<int>(loops.integer(i, "v"));
    mesh->mloop[i].e = static_cast<int>(loops.integer(i, "e"));
  }
  return mesh;
}

}  // namespace clib::test
