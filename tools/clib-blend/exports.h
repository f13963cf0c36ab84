// The exports clib-blend calls, as the add-on declares them: argument and result types only.
// Each is resolved by name from the loaded library (library.h).
#pragma once

#include "frame/host.h"
#include "math/vector.h"

namespace clib::tool {

inline constexpr const char* kTriangles = "iΔ收集三角面点ξLIB";
using TrianglesFn = int (*)(const Object* object);

inline constexpr const char* kPolygonNormal = "Δ求面法线LIB";
using PolygonNormalFn = void (*)(const Mesh* mesh, const MVert* vertices, const MPoly* polygon,
                                 float* out);
inline constexpr const char* kPolygonCentre = "vΔ求面位LIB";
inline constexpr const char* kPolygonDirection = "vΔΔ求面x方向";
using PolygonVectorFn = 卍Vector (*)(const Mesh* mesh, const MVert* vertices, const MPoly* polygon);

// Flags travel as one byte each, the low byte of their register, whatever the caller's bool.
inline constexpr const char* kFaceCentresNormals = "ΔΔΔ收集面位法";
using FaceCentresNormalsFn = void (*)(const Object* object, unsigned char triangles,
                                      unsigned char world, int key, float* centres, float* normals);

inline constexpr const char* kFacePathLengths = "fΔΔ收集面边长毛点序毛长";
using FacePathLengthsFn = float (*)(const Object* object, int polygons, int unused, int key,
                                    unsigned char with_centres, float* lengths, float* centres);

// Arguments 1, 6 and 7 have no effect; 6 and 7 are two floats (7 is the search window that the
// library replaces by 1000).
inline constexpr const char* kFaceFrames = "bΔΔ收集面法Γ样条矩阵";
using FaceFramesFn = bool (*)(void* unused, const Object* base, const Object* templ, float scale,
                              const Object* curve, float unused_value, float ignored_window,
                              int key, float* vertices, int* polygons, float* directions,
                              float* normals);

inline constexpr const char* kKeyPositions = "Δ根据SKξ返回网点coLIB";
using KeyPositionsFn = void (*)(Object* object, int key, float (*out)[3]);
inline constexpr const char* kKeyPositionAddresses = "ΔΔ根据点ξ返回网点coL";
using KeyPositionAddressesFn = void (*)(Object* object, int key, float** out);

}  // namespace clib::tool
