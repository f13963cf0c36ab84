// clib-blend FILE frames BASE TEMPLATE OUT.obj: the template placed on every face of the base,
// oriented by strands, written as an OBJ file.
#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

#include "exports.h"
#include "obj_file.h"
#include "session.h"

namespace clib::tool {
namespace {

constexpr int kSlotsPerPolygon = 20;  // corner slots per placed polygon in the library's output
constexpr int kStrandPoints = 32;

// Transforms co by the object's matrix, whose rows 0 to 2 are the images of the local axes and
// whose row 3 is the translation. With an identity matrix the result equals co.
std::array<float, 3> world_point(const Object& object, const float* co) {
  std::array<float, 3> p;
  for (int axis = 0; axis < 3; ++axis)
    p[axis] = co[0] * object.obmat[0][axis] + co[1] * object.obmat[1][axis] +
              co[2] * object.obmat[2][axis] + object.obmat[3][axis];
  return p;
}

// A curve object of one straight strand down the world Z axis through the centre of the base's
// bounding box, a little longer than the box is tall, its first point at the top.
Object* straight_strand(Session& session, const Object& base) {
  const Mesh& mesh = *static_cast<const Mesh*>(base.data);
  float low[3], high[3];
  // A mesh without vertices keeps this zero box at the origin; otherwise the v == 0 tests below
  // replace it with the first vertex, so the origin does not stretch the box.
  for (int axis = 0; axis < 3; ++axis) low[axis] = high[axis] = 0.0f;
  for (int v = 0; v < mesh.totvert; ++v) {
    std::array<float, 3> p = world_point(base, mesh.mvert[v].co);
    for (int axis = 0; axis < 3; ++axis) {
      if (v == 0 || p[axis] < low[axis]) low[axis] = p[axis];
      if (v == 0 || p[axis] > high[axis]) high[axis] = p[axis];
    }
  }
  // The constant term keeps the strand from shrinking to a point when the base is flat. A box 2
  // units tall gets a margin of 0.101 at each end, a flat one 0.001.
  float margin = 0.05f * (high[2] - low[2]) + 1e-3f;
  blendfile::Allocator& memory = session.allocator();
  // The spline, its points, the curve and the object come from the session's allocator because the
  // returned object refers to them after this function ends.
  Nurb* nurb = memory.make<Nurb>();
  nurb->pntsu = kStrandPoints;
  nurb->pntsv = 1;
  nurb->bp = memory.make<BPoint>(kStrandPoints);
  for (int i = 0; i < kStrandPoints; ++i) {
    // Dividing by one less than the point count makes t reach both ends: point 0 lies at high +
    // margin and point 31 at low - margin.
    float t = static_cast<float>(i) / (kStrandPoints - 1);
    nurb->bp[i].vec[0] = 0.5f * (low[0] + high[0]);
    nurb->bp[i].vec[1] = 0.5f * (low[1] + high[1]);
    nurb->bp[i].vec[2] = high[2] + margin - t * (high[2] - low[2] + 2 * margin);
    nurb->bp[i].vec[3] = 1.0f;
    nurb->bp[i].weight = nurb->bp[i].radius = 1.0f;
  }
  Curve* curve = memory.make<Curve>();
  // Blender ID names begin with a two-letter type code, CU for curves and OB for objects.
  std::snprintf(curve->id.name, sizeof curve->id.name, "CUStrand");
  curve->nurb.first = curve->nurb.last = nurb;
  Object* object = memory.make<Object>();
  std::snprintf(object->id.name, sizeof object->id.name, "OBStrand");
  object->type = host::kObjectCurve;
  object->data = curve;
  // The identity matrix makes the points' coordinates world coordinates; setting only the diagonal
  // relies on the other entries starting at zero.
  for (int i = 0; i < 4; ++i) object->obmat[i][i] = 1.0f;
  for (float& axis : object->size) axis = 1.0f;
  return object;
}

// Tells written positions from untouched ones, which still hold the NaN mark.
bool finite(const float* p) {
  return std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]);
}

// Multiplies array sizes and throws on overflow or above 2^31, so an oversized request fails
// before anything is allocated.
std::size_t product(std::size_t a, std::size_t b) {
  std::size_t result = 0;
  if (!blendfile::multiply(a, b, &result) || result > (std::size_t{1} << 31))
    throw blendfile::Error("the face frames would need more than 2^31 array elements");
  return result;
}

}  // namespace

// Sizes the output arrays from the two meshes, lets the library fill them, then compacts the
// placed polygons into an OBJ mesh. Returns 1 when the library reports an early stop, though the
// file has been written by then.
int run_frames(Session& session) {
  const Options& options = session.options();
  if (options.operands.size() != 3) throw UsageError("frames takes BASE TEMPLATE OUT.obj");
  auto frames = session.library().require<FaceFramesFn>(kFaceFrames);
  Object* base = session.mesh_object(options.operands[0]);
  Object* templ = session.mesh_object(options.operands[1]);
  Object* strands =
      options.curve.empty() ? straight_strand(session, *base) : session.curve_object(options.curve);
  const Mesh& base_mesh = *static_cast<const Mesh*>(base->data);
  const Mesh& templ_mesh = *static_cast<const Mesh*>(templ->data);
  // Here corners is the template's vertex count. A template of 8 vertices and 6 polygons on 10
  // base faces needs 240 vertex floats and 1200 polygon slots.
  const std::size_t faces = base_mesh.totpoly, corners = templ_mesh.totvert;

  // Entries the library leaves alone keep these marks: no position, no polygon.
  const float none = std::numeric_limits<float>::quiet_NaN();
  std::vector<float> vertices(product(product(corners, faces), 3), none);
  std::vector<int> polygons(product(product(kSlotsPerPolygon, templ_mesh.totpoly), faces), -1);
  std::vector<float> directions(product(faces, 3), none), normals(product(faces, 3), none);
  bool complete;
  {
    ConsoleSilence silence(options.quiet);
    complete = frames(nullptr, base, templ, options.scale, strands, 0.0f, 1000.0f,
                      options.key.value_or(-1), vertices.data(), polygons.data(), directions.data(),
                      normals.data());
  }

  // The placed polygons are packed from slot 0; those with a corner that has no position (a
  // face whose strand direction lies along its normal) are left out.
  ObjMesh placed{"frames", {}, {}};
  // Maps a library vertex index to its index in the OBJ mesh, with -1 for vertices no kept polygon
  // has used yet.
  std::vector<int> remap(vertices.size() / 3, -1);
  std::size_t skipped = 0;
  for (std::size_t r = 0;
       r * kSlotsPerPolygon < polygons.size() && polygons[r * kSlotsPerPolygon] >= 0; ++r) {
    std::vector<int> polygon;
    bool usable = true;
    for (int l = 0; l < kSlotsPerPolygon; ++l) {
      int index = polygons[r * kSlotsPerPolygon + l];
      // A negative slot ends the polygon, so a quad uses 4 of its 20 slots.
      if (index < 0) break;
      // The range test has to come first because finite reads the vertex array at this index.
      if (static_cast<std::size_t>(index) >= remap.size() ||
          !finite(&vertices[3 * std::size_t(index)])) {
        usable = false;
        break;
      }
      polygon.push_back(index);
    }
    if (!usable || polygon.size() < 3) {
      ++skipped;
      continue;
    }
    for (int& index : polygon) {
      // Numbers a vertex on first use and reuses that number later. If the first kept polygon has
      // corners 8, 9 and 10 they become 0, 1 and 2, and a later polygon sharing 9 refers to 1.
      if (remap[index] < 0) {
        remap[index] = static_cast<int>(placed.vertices.size());
        const float* p = &vertices[3 * std::size_t(index)];
        placed.vertices.push_back({p[0], p[1], p[2]});
      }
      index = remap[index];
    }
    placed.polygons.push_back(std::move(polygon));
  }
  std::size_t framed = 0;
  // A face counts as framed when all three components of its direction are finite.
  for (std::size_t f = 0; f < faces; ++f) framed += finite(&directions[3 * f]) ? 1 : 0;

  // placed is copied, not moved, because the summary below still reads its counts.
  std::vector<ObjMesh> meshes{placed};
  if (options.with_base) {
    // The base is added as a second mesh with its vertices taken to world space and its polygons
    // keeping their own vertex numbering.
    ObjMesh whole{options.operands[0], {}, {}};
    for (int v = 0; v < base_mesh.totvert; ++v)
      whole.vertices.push_back(world_point(*base, base_mesh.mvert[v].co));
    for (std::size_t p = 0; p < faces; ++p) {
      const MPoly& poly = base_mesh.mpoly[p];
      std::vector<int> polygon;
      for (int k = 0; k < poly.totloop; ++k)
        polygon.push_back(base_mesh.mloop[poly.loopstart + k].v);
      whole.polygons.push_back(std::move(polygon));
    }
    meshes.push_back(std::move(whole));
  }
  const std::string& out = options.operands[2];
  write_obj(out,
            "clib-blend face frames: " + options.operands[1] + " on every face of " +
                options.operands[0] + " from " + options.file,
            meshes);
  std::printf("%s: %zu of %zu faces framed, %zu polygons of %s placed (%zu vertices)",
              options.operands[0].c_str(), framed, faces, placed.polygons.size(),
              options.operands[1].c_str(), placed.vertices.size());
  if (skipped > 0) std::printf(", %zu left out without positions", skipped);
  std::printf("\nwrote %s\n", out.c_str());
  if (!complete) {
    std::fprintf(stderr, "clib-blend: %s stopped early: a polygon of %s has more than %d corners\n",
                 kFaceFrames, options.operands[1].c_str(), kSlotsPerPolygon);
    return 1;
  }
  return 0;
}

}  // namespace clib::tool
