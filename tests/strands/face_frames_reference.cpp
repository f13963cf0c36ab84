/*
 * Works out the outputs expected when a template mesh is copied onto each face of a base mesh and
 * turned to follow nearby curve points. Buffers are first filled with sentinels, so whatever a
 * skipped face leaves out stays recognisable. Face lengths, centres and normals come from the
 * strands functions; each face then blends directions from the splines, builds a frame and writes
 * its copy of the template. The variant selects between two treatments of the search matrix, the
 * normal's length and values that aren't finite.
 */
#include "strands/face_frames_reference.h"

#include <cmath>

#include "frame/console.h"
#include "math/axes.h"
#include "math/matrix.h"
#include "mesh/nearest.h"
#include "mesh/weights.h"
#include "strands/face_collection.h"
#include "strands/path_lengths.h"

namespace clib::test {

// Room for every base face, even those later skipped: a template of 4 vertices on 2 faces takes 24
// floats. Each polygon has 20 index slots, whatever its corner count. The cast comes early so that
// the product is formed in size_t.
FaceFrameOutputs sentinel_outputs(const Object* base, const Object* template_object) {
  const Mesh* b = static_cast<const Mesh*>(base->data);
  const Mesh* t = static_cast<const Mesh*>(template_object->data);
  FaceFrameOutputs o;
  o.vertices.assign(3 * static_cast<std::size_t>(t->totvert) * b->totpoly, kSentinel);
  o.polygons.assign(20 * static_cast<std::size_t>(t->totpoly) * b->totpoly, kSentinelIndex);
  o.directions.assign(3 * static_cast<std::size_t>(b->totpoly), kSentinel);
  o.normals.assign(3 * static_cast<std::size_t>(b->totpoly), kSentinel);
  return o;
}

FaceFrameOutputs reference_face_frames(const Object* base, const Object* template_object,
                                       float scale, const Object* curve, int key_index,
                                       Variant variant) {
  console::Capture quiet;
  FaceFrameOutputs o = sentinel_outputs(base, template_object);
  const bool as_built = variant == Variant::as_built;
  const Mesh* b = static_cast<const Mesh*>(base->data);
  const Mesh* t = static_cast<const Mesh*>(template_object->data);

  ScopedVec<float> lengths;
  const float mean = strands::face_chain_lengths(base, b->totpoly, key_index, lengths.v);
  ScopedVec<卍Vector> centres, normals;
  strands::collect_face_centres_normals(base, false, true, key_index, centres.v, normals.v);

  std::vector<std::vector<卍Vector>> splines;
  const Curve* cu = static_cast<const Curve*>(curve->data);
  for (const Nurb* n = static_cast<const Nurb*>(cu->nurb.first); n != nullptr; n = n->next) {
    splines.emplace_back();
    for (int i = 0; n->bp != nullptr && i < n->pntsu; ++i) {
      splines.back().push_back(transform_point(curve->obmat, 卍Vector(n->bp[i].vec)));
    }
  }

  int placed = 0;
  const int T = t->totvert;
  for (std::size_t f = 0; f < centres->size(); ++f) {
    const 卍Vector Q = centres.v[f], N = normals.v[f];
    ScopedVec<卍Vector> directions;
    ScopedVec<float> distances;
    for (const auto& spline : splines) {
      ScopedVec<卍Vector> P;
      for (const 卍Vector& p : spline) P->push_back(p);
      ScopedVec<float> d;
      ScopedVec<int> idx, none;
      const float* matrix = as_built ? nullptr : &base->obmat[0][0];
      if (mesh::nearest_k_excluding(3, 1000.0f, Q, matrix, P.v, none.v, d.v, idx.v) == 0) continue;
      // Orders the three points found by their place along the spline, not by distance. For
      // indices {5, 3, 4}, hi is 0, lo is 1 and mid is 2.
      int hi = 0, lo = 0, mid = 0;
      for (int s = 0; s < 3; ++s) {
        if (idx.v[s] > idx.v[hi]) hi = s;
        if (idx.v[s] < idx.v[lo]) lo = s;
      }
      for (int s = 0; s < 3; ++s) {
        if (idx.v[s] != idx.v[hi] && idx.v[s] != idx.v[lo]) {
          mid = s;
          break;
        }
      }
      const float dHi = d.v[hi], dMid = d.v[mid], dLo = d.v[lo];
      // Both steps run towards lower indices: in that example from point 5 to 4, then from 4 to 3.
      // Each is weighted by the mean distance of its two ends.
      const 卍Vector d1 = P.v[idx.v[mid]] - P.v[idx.v[hi]];
      const 卍Vector d2 = P.v[idx.v[lo]] - P.v[idx.v[mid]];
      ScopedVec<float> ab{static_cast<float>((dHi + dMid) / 2.0),
                          static_cast<float>((dMid + dLo) / 2.0)};
      ScopedVec<float> w;
      w.v = mesh::inverse_power_weights(ab.v, 2);
      directions->push_back(d1 * w.v[0] + d2 * w.v[1]);
      distances->push_back(static_cast<float>((dHi + dMid + dLo) / 3.0));
    }
    // No spline gave a direction, so the face keeps its sentinels and placed doesn't advance.
    if (directions->empty()) continue;
    ScopedVec<float> W;
    W.v = mesh::inverse_power_weights(distances.v, 2);
    卍Vector E;
    for (std::size_t j = 0; j < directions->size(); ++j) E += directions.v[j] * W.v[j];
    E /= static_cast<int>(directions->size());
    卍Vector X, Z = as_built ? N.unit_or_zero() : N;
    m frame = frame_from_axes(X, E, Z, Q, "");
    if (as_built) {
      bool finite = true;
      for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) finite = finite && std::isfinite(frame.v[r][c]);
      // Leaves before E and N are written, so a face without a usable frame shows no direction or
      // normal either.
      if (!finite) continue;
    }
    // A face of length 3 with a mean of 2 gets its copy enlarged 1.5 times.
    const float s = lengths.v[f] / mean;
    if (!as_built || (mean != 0.0f && std::isfinite(s))) frame.scale(s);
    E.copy_to(&o.directions[3 * f]);
    N.copy_to(&o.normals[3 * f]);
    const m3 axes = m3::from_f44(template_object->obmat);
    for (int k = 0; k < t->totpoly; ++k) {
      const MPoly& poly = t->mpoly[k];
      // A polygon with more corners would run into the next one's 20 slots. What earlier polygons
      // wrote stays in place.
      if (poly.totloop > 20) return o;  // result stays false
      for (int l = 0; l < poly.totloop; ++l) {
        const int v = t->mloop[poly.loopstart + l].v;
        const 卍Vector q = (axes * 卍Vector(t->mvert[v].co)) * scale;
        transform_point(frame.v, q).copy_to(&o.vertices[3 * (static_cast<std::size_t>(T) * f + v)]);
        // Vertices are placed by face number, polygons by the running count. If face 0 is skipped
        // and T is 4, face 1 writes its vertices from float 12, while its first polygon takes slot
        // 0 and refers to vertices 4 to 7.
        o.polygons[20 * placed + l] = T * static_cast<int>(f) + v;
      }
      ++placed;
    }
  }
  o.result = true;
  return o;
}

}  // namespace clib::test
