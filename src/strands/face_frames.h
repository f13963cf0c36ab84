// Placing a template mesh on every face of a base mesh, each copy in a frame built from the
// face's normal and the direction of the strands (a curve object's splines) that pass near it,
// at the face's centre, scaled by the face's path length over the mean path length.
#pragma once

#include "frame/export.h"
#include "frame/host.h"
#include "strands/spline_neighbours.h"

namespace clib::strands {

// What the messages of a direct call (not through an export) name.
inline constexpr const char* kFaceFrames = "face frames";

struct FaceFrameArrays {
  float* vertices;    // 3 floats per template vertex per base face
  int* polygons;      // 20 slots per placed template polygon
  float* directions;  // 3 floats per base face: the frame's unit Y axis
  float* normals;     // 3 floats per base face: the face normal
};

// The face frames of the base object's polygons (world space) with the template's vertices
// (carried by the template's 3x3 and `scale`) placed in them. Spline points are compared with
// face centres in world space. A face with no spline that has three points within 1000 of
// its centre on each axis, or whose strand direction gives no frame with its normal (zero,
// parallel to it, or a face without a normal), gets "此面样条数等于0   -------" and nothing is
// written for it. False, after "!!!!i环数总>20 = <n>", when a template polygon has more than
// 20 corners; what was written before stays. Messages name export_name.
bool place_template_on_faces(const Object* base, const Object* template_object, float scale,
                             const Object* curve, int key_index, const FaceFrameArrays& out,
                             SplineSearch search = SplineSearch::indexed,
                             const char* export_name = kFaceFrames);

}  // namespace clib::strands

extern "C" {

// Arguments 1, 6 and 7 have no effect (the search window is 1000). Null objects, meshes,
// curve data or arrays, a base or template that is not a mesh object or whose polygons lie
// outside its loops or vertices, and a curve object that holds no Curve (a curve, surface or
// text object does) are reported on standard error and the result is false, nothing written.
CLIB_EXPORT bool bΔΔ收集面法Γ样条矩阵(void* unused, const Object* base,
                                      const Object* template_object, float scale,
                                      const Object* curve, float unused_value, float ignored_window,
                                      int key_index, float* vertices, int* polygons,
                                      float* directions, float* normals);
}
