#include "strands/face_frames.h"

#include <cmath>
#include <cstdint>
#include <new>
#include <string>

#include "frame/arguments.h"
#include "frame/console.h"
#include "frame/guard.h"
#include "frame/host_checks.h"
#include "math/axes.h"
#include "math/matrix.h"
#include "mesh/mesh.h"
#include "strands/curve_walk.h"
#include "strands/face_collection.h"
#include "strands/face_frame_diagnostics.h"
#include "strands/face_strands.h"
#include "strands/path_lengths.h"

namespace clib::strands {
namespace {

constexpr int kMostCorners = 20;

// The face's console lines per spline: face 224's diagnostics, and "这  样条  找不到 <s>" for
// each spline that gave the face no three points. A face that every spline served prints
// nothing else.
void print_spline_lines(const Vec<Vv>& splines, const FaceStrands& strands,
                        const FaceStrands::Face& face, const PointDiagnostics& point_diagnostics,
                        const 卍Vector& centre, bool debug) {
  if (debug) print_debug_centre(centre);
  const std::size_t spline_count = splines.size();
  if (!debug && face.measured() == static_cast<int>(spline_count)) return;
  for (std::size_t s = 0; s < spline_count; ++s) {
    if (debug) point_diagnostics.print(splines.first[s], centre);
    const PartState state = face.state(s);
    if (state == kNotFound) {
      console::narrow_line("这  样条  找不到 %d", static_cast<int>(s));
      continue;
    }
    if (state == kUnordered) throw std::bad_alloc();
    if (debug) print_strand_order(strands.kept_three(s), s);
  }
}

bool finite_axes(const m& frame) {
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) {
      if (!std::isfinite(frame.v[r][c])) return false;
    }
  }
  return true;
}

// The face's frame: its strand direction as Y axis (made unit and square to the normal, the
// unit Y axis in `direction`), its normal as Z axis, its centre as origin. False when no
// spline was measured for the face, or when the axes are not numbers (a strand direction
// that is zero or parallel to the normal, a face without a normal).
bool build_frame(const FaceStrands::Face& face, const 卍Vector& centre, const 卍Vector& normal,
                 m& frame, 卍Vector& direction) {
  if (face.measured() == 0) return false;
  direction = face.direction();
  卍Vector x_axis, z_axis = normal.unit_or_zero();
  frame = frame_from_axes(x_axis, direction, z_axis, centre, "");
  return finite_axes(frame);
}

// The three axes times the face's path length over the mean (as they are when there is no
// such ratio).
void scale_frame(m& frame, float length, float mean_length) {
  const float size = length / mean_length;
  if (mean_length != 0.0f && std::isfinite(size)) frame.scale(size);
}

void write_face_axes(const 卍Vector& direction, const 卍Vector& normal, std::size_t f,
                     const FaceFrameArrays& out) {
  direction.copy_to(out.directions + 3 * f);
  normal.copy_to(out.normals + 3 * f);
}

// The two lines that end a face, in the console's code page: converted on first use and then
// written as they are, rather than the code page being read from the environment again for
// each of thousands of faces.
class FaceEndLines {
 public:
  void without_strand() { write(without_strand_, "此面样条数等于0   -------\n"); }
  void placed() { write(placed_, "-------------------------------------------------->>>>    \n"); }

 private:
  static void write(const std::string*& line, const char* utf8) {
    if (line == nullptr) line = &console::literal(utf8);
    console::write_out(*line, false);
  }

  const std::string* without_strand_ = nullptr;
  const std::string* placed_ = nullptr;
};

// The template's copies: its coordinates carried by its 3x3 and the scale, then by a face's
// frame, written at the face's block of vertices; its polygons packed one after another.
class TemplateCopies {
 public:
  TemplateCopies(const Object* template_object, float scale, const FaceFrameArrays& out)
      : shape_(mesh::of(template_object)),
        axes_(m3::from_f44(template_object->obmat)),
        scale_(scale),
        out_(out) {}

  // Face f's copy. False, after "!!!!i环数总>20 = <n>", at a polygon with more than 20
  // corners: what was written before stays.
  bool place(const m& frame, std::size_t f) {
    const std::int64_t block =
        static_cast<std::int64_t>(shape_->totvert) * static_cast<std::int64_t>(f);
    for (int k = 0; k < shape_->totpoly; ++k) {
      const MPoly& polygon = shape_->mpoly[k];
      if (polygon.totloop > kMostCorners) {
        console::narrow_line("!!!!i环数总>20 = %d", polygon.totloop);
        return false;
      }
      for (int l = 0; l < polygon.totloop; ++l) {
        const int v = mesh::corner_vertex(shape_, polygon, l);
        const 卍Vector q = (axes_ * 卍Vector(shape_->mvert[v].co)) * scale_;
        const std::int64_t at = block + v;
        transform_point(frame.v, q).copy_to(out_.vertices + 3 * at);
        out_.polygons[kMostCorners * placed_ + l] = static_cast<int>(at);
      }
      ++placed_;
    }
    return true;
  }

 private:
  const Mesh* shape_;
  m3 axes_;
  float scale_;
  const FaceFrameArrays& out_;
  std::int64_t placed_ = 0;  // template polygons placed so far, on all faces
};

}  // namespace

bool place_template_on_faces(const Object* base, const Object* template_object, float scale,
                             const Object* curve, int key_index, const FaceFrameArrays& out,
                             SplineSearch search, const char* export_name) {
  ScopedVec<float> lengths;
  const float mean_length =
      face_chain_lengths(base, mesh::of(base)->totpoly, key_index, lengths.v, export_name);
  Vv& centres = face_centre_list.v;
  Vv& normals = face_normal_list.v;
  if (!collect_face_centres_normals(base, false, true, key_index, centres, normals, export_name)) {
    return false;
  }
  ScopedVec<Vv> splines;
  if (!spline_world_points(curve, splines.v)) throw std::bad_alloc();

  FaceStrands strands(splines.v, centres, search, kDebugFaceIndex);
  const PointDiagnostics point_diagnostics(search == SplineSearch::indexed);
  TemplateCopies copies(template_object, scale, out);
  FaceEndLines end_lines;
  for (std::size_t f = 0; f < centres.size(); ++f) {
    const FaceStrands::Face face = strands.face(f);
    const 卍Vector centre = centres.first[f];
    const 卍Vector normal = normals.first[f];
    print_spline_lines(splines.v, strands, face, point_diagnostics, centre, f == kDebugFaceIndex);
    m frame;
    卍Vector direction;
    if (!build_frame(face, centre, normal, frame, direction)) {
      end_lines.without_strand();
      continue;
    }
    scale_frame(frame, lengths.v[f], mean_length);
    write_face_axes(direction, normal, f, out);
    if (!copies.place(frame, f)) return false;
    end_lines.placed();
  }
  return true;
}

}  // namespace clib::strands

extern "C" {

CLIB_EXPORT bool bΔΔ收集面法Γ样条矩阵(void* /*unused*/, const Object* base,
                                      const Object* template_object, float scale,
                                      const Object* curve, float /*unused_value*/,
                                      float /*ignored_window*/, int key_index, float* vertices,
                                      int* polygons, float* directions, float* normals) {
  const char* export_name = __func__;
  return clib::guarded(export_name, false, [&] {
    if (!clib::all_present(export_name, {{base, "base object"},
                                         {template_object, "template object"},
                                         {curve, "curve object"},
                                         {vertices, "vertices"},
                                         {polygons, "polygons"},
                                         {directions, "directions"},
                                         {normals, "normals"}})) {
      return false;
    }
    constexpr unsigned kRead = clib::host::kVertexArray | clib::host::kSoundPolygons;
    if (clib::host::checked_mesh(export_name, base, "base object", kRead) == nullptr ||
        clib::host::checked_mesh(export_name, template_object, "template object", kRead) ==
            nullptr ||
        clib::host::checked_curve(export_name, curve, "curve object") == nullptr) {
      return false;
    }
    return clib::strands::place_template_on_faces(
        base, template_object, scale, curve, key_index, {vertices, polygons, directions, normals},
        clib::strands::SplineSearch::indexed, export_name);
  });
}
}
