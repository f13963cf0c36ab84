/*
 * Builds, for each vertex of a mesh, its edge neighbours, a sorted ring of nearby vertices and the
 * numbers of the triangles touching it. The exported function checks its arguments, then the
 * passes run in a fixed order: clear, neighbours, rings, faces. Rings read the neighbour lists of
 * other vertices, so those must be complete first. Faces come from the process-wide triangle list,
 * not from the mesh, so that list must already hold this mesh's triangles.
 */
#include "mesh/vertex_links.h"

#include <algorithm>

#include "frame/arguments.h"
#include "frame/console.h"
#include "frame/guard.h"
#include "frame/host_checks.h"
#include "mesh/mesh.h"
#include "mesh/triangles.h"

void release_storage(卍点& point) {
  point.faces.release();
  point.neighbours.release();
  point.ring.release();
}

卍点 deep_copy(const 卍点& point) {
  return {point.faces.deep_copy(), point.neighbours.deep_copy(), point.ring.deep_copy()};
}

namespace clib::mesh {
namespace {

// The vertex whose ring construction is traced on the console.
constexpr int kTracedVertex = 35;

void reset(Vec<卍点>& links, int vertex_count) {
  // The later passes only append neighbours and faces, so entries kept from an earlier call must
  // be emptied first.
  for (卍点& point : links) point.faces.clear(), point.neighbours.clear(), point.ring.clear();
  links.resize(static_cast<std::size_t>(std::max(vertex_count, 0)));
}

// Two edges joining the same pair of vertices list each other twice here; only the ring drops
// repeats.
void collect_neighbours(const Mesh* mesh, Vec<卍点>& links) {
  for (int e = 0; e < mesh->totedge; ++e) {
    const MEdge& edge = mesh->medge[e];
    links[edge.v1].neighbours.push_back(edge.v2);
    links[edge.v2].neighbours.push_back(edge.v1);
  }
}

void print_traced_ring(const Vi& ring) {
  console::narrow_line("i点ξ=%d  ViP3.size=%d", kTracedVertex, static_cast<int>(ring.size()));
  console::print("----vector %s＝ ------------------------\n ", "ViP3");
  for (int value : ring) console::print("Vi[ i ] =   %d     \n", value);
  console::narrow_line("--------------------");
}

// Every edge neighbour a of v, each neighbour b of a other than v, and every neighbour of b;
// sorted, without repeats.
void build_ring(Vec<卍点>& links, int v, Vi& scratch) {
  const bool traced = v == kTracedVertex;
  scratch.clear();
  for (int a : links[v].neighbours) {
    scratch.push_back(a);
    for (int b : links[a].neighbours) {
      // Skips only the step straight back; v still enters its own ring through a triangle: with
      // edges 0-1, 1-2 and 2-0, the walk 0, 1, 2 reaches 0 as c.
      if (b == v) continue;
      scratch.push_back(b);
      const Vi& third = links[b].neighbours;
      for (int c : third) {
        scratch.push_back(c);
        if (traced)
          console::narrow_line("%d i连点ξ2=%d ViP3.push_back%d", static_cast<int>(third.size()), b,
                               c);
      }
    }
  }
  // Sorting brings equal values together, which unique needs: on the path 0-1-2-3, vertex 0
  // gathers 1, 2, 1, 3 and keeps 1, 2, 3.
  std::sort(scratch.begin(), scratch.end());
  scratch.resize(
      static_cast<std::size_t>(std::unique(scratch.begin(), scratch.end()) - scratch.begin()));
  if (traced) print_traced_ring(scratch);
  Vi& ring = links[v].ring;
  ring.clear();
  // If the reservation fails, this vertex's ring stays empty and the remaining vertices are still
  // processed.
  if (!ring.reserve(scratch.size())) return;
  for (int value : scratch) ring.push_back(value);
}

void collect_faces(Vec<卍点>& links) {
  const Vec<Vi>& triangles = V三角面序Vi面点ξtemp.v;
  for (std::size_t t = 0; t < triangles.size(); ++t)
    for (int u : triangles[t]) links[u].faces.push_back(static_cast<int>(t));
}

}  // namespace

void collect_vertex_links(const Mesh* mesh, Vec<卍点>& links) {
  reset(links, mesh->totvert);
  collect_neighbours(mesh, links);
  Vi scratch{};
  for (int v = 0; v < mesh->totvert; ++v) build_ring(links, v, scratch);
  scratch.release();
  collect_faces(links);
}

}  // namespace clib::mesh

extern "C" {

CLIB_EXPORT void ΔΔ收集连点点面LIB(const Object* object, clib::Vec<卍点>* out) {
  const char* name = __func__;
  clib::guarded(name, [&] {
    const Mesh* mesh = clib::host::checked_mesh(name, object, "object", clib::host::kEdgeArray);
    // The null test comes first because edges_fit receives the dereferenced mesh.
    if (mesh == nullptr || !clib::host::edges_fit(name, *mesh) ||
        !clib::all_present(name, {{out, "out"}})) {
      return;
    }
    clib::mesh::collect_vertex_links(mesh, *out);
  });
}
}
