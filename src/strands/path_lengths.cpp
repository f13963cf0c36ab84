/*
 * Measures each polygon as the sum of its edges in loop order and averages the results over the
 * polygons measured. The exported function checks its arguments, has face_chain_lengths fill a
 * local list and copies that out. On request it then refills the process-wide centre and normal
 * lists and copies the centres from there, so lengths are in object space but centres in world
 * space.
 */
#include "strands/path_lengths.h"

#include <algorithm>
#include <cmath>

#include "frame/arguments.h"
#include "frame/console.h"
#include "frame/guard.h"
#include "frame/host_checks.h"
#include "mesh/mesh.h"
#include "strands/face_collection.h"
#include "strands/vertex_positions.h"

namespace clib::strands {
namespace {

float distance(const float* a, const float* b) {
  const float dx = a[0] - b[0], dy = a[1] - b[1], dz = a[2] - b[2];
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// With 10 polygons, a count of 12 becomes 10 and -3 becomes 0. The inner max keeps the upper bound
// from falling below 0, which std::clamp requires. The name is printed from its third character,
// past the two-letter ID code.
int limited_count(const char* export_name, const Mesh* mesh, int count) {
  const int limited = std::clamp(count, 0, std::max(mesh->totpoly, 0));
  if (limited != count) {
    console::error("%s: %d polygons asked for, mesh %.64s has %d; %d measured\n",
                   console::literal(export_name).c_str(), count, mesh->id.name + 2, mesh->totpoly,
                   limited);
  }
  return limited;
}

}  // namespace

float face_chain_lengths(const Object* object, int count, int key_index, Vf& lengths,
                         const char* export_name) {
  const Mesh* mesh = mesh::of(object);
  count = limited_count(export_name, mesh, count);
  lengths.clear();
  if (!lengths.resize(static_cast<std::size_t>(count))) return std::nanf("");
  const VertexPositions positions(export_name, object, key_index);
  float sum = 0.0f;
  for (int f = 0; f < count; ++f) {
    const MPoly& polygon = mesh->mpoly[f];
    const MLoop* loops = mesh->mloop + polygon.loopstart;
    float length = 0.0f;
    // Starting at 1 pairs each corner with the one before it: a unit square gives 3, not 4, and a
    // polygon with fewer than two corners gives 0.
    for (int k = 1; k < polygon.totloop; ++k) {
      length += distance(positions[loops[k].v], positions[loops[k - 1].v]);
    }
    lengths.first[f] = length;
  }
  for (float length : lengths) sum += length;
  return sum / static_cast<float>(count);
}

}  // namespace clib::strands

extern "C" {

CLIB_EXPORT float fΔΔ收集面边长毛点序毛长(const Object* object, int count, int /*unused*/,
                                          int key_index, clib::Flag with_centres, float* lengths,
                                          float* centres) {
  const char* export_name = __func__;
  return clib::guarded(export_name, -1.0f, [&] {
    if (!clib::all_present(export_name, {{object, "object"}, {lengths, "lengths"}}) ||
        clib::host::checked_mesh(export_name, object, "object",
                                 clib::host::kVertexArray | clib::host::kSoundPolygons) ==
            nullptr ||
        (clib::is_set(with_centres) && !clib::all_present(export_name, {{centres, "centres"}}))) {
      // Cannot be mistaken for a mean, since sums of square roots are never negative.
      return -1.0f;
    }
    clib::ScopedVec<float> local;
    const float mean =
        clib::strands::face_chain_lengths(object, count, key_index, local.v, export_name);
    // Copies as many values as were measured, so entries past the mesh's last polygon keep their
    // old contents when count is too large.
    std::copy(local->begin(), local->end(), lengths);
    if (clib::is_set(with_centres) && clib::strands::collect_face_centres_normals(
                                          object, false, true, key_index, clib::face_centre_list.v,
                                          clib::face_normal_list.v, export_name)) {
      const Vv& found = clib::face_centre_list.v;
      for (std::size_t i = 0; i < found.size(); ++i) found.first[i].copy_to(centres + 3 * i);
    }
    return mean;
  });
}
}
