// A small scene written with a sample file's catalogue: the object "Quad" (a unit square in the
// xy plane, moved by 7 along x, with the shape keys "Basis" and "Smile", Smile lifting every
// vertex by 0.5 in z) and the curve object "Strands" (a cyclic poly spline of three points
// along x and a Bezier spline).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <tuple>

#include "support/blend_writer.h"

namespace clib::test {

// Holds the writer's addresses of the blocks making up the scene, so a test can go on changing any
// of them through the same BlendWriter before calling bytes().
struct QuadScene {
  std::uint64_t ob, me, verts, edges, polys, loops, key, basis, smile, basis_data, smile_data;
  std::uint64_t curve_ob, curve, poly_spline, bezier_spline, points;

  // Each block is added before any setter or pointer uses its address, since the writer's setters
  // throw for an address they don't know. Fields not mentioned here keep the zeros that add gave
  // them.
  explicit QuadScene(BlendWriter& w) {
    ob = w.add("OB", "Object");
    w.set_text(ob, "id.name", "OBQuad");
    w.set_int(ob, "type", 1);
    // obmat is addressed as 16 consecutive floats, so elements 0, 5, 10 and 15 are the diagonal
    // and the result is an identity matrix.
    for (int i = 0; i < 4; ++i) w.set_float(ob, "obmat", 1.0f, 0, 5 * i);
    // Element 12 opens the fourth group of four floats, where Blender keeps the translation; this
    // is its x.
    w.set_float(ob, "obmat", 7.0f, 0, 12);
    me = w.add("ME", "Mesh");
    w.set_pointer(ob, "data", me);
    w.set_text(me, "id.name", "MEQuad");
    w.set_int(me, "totvert", 4);
    w.set_int(me, "totedge", 4);
    w.set_int(me, "totpoly", 1);
    w.set_int(me, "totloop", 4);
    verts = w.add("DATA", "MVert", 4);
    edges = w.add("DATA", "MEdge", 4);
    polys = w.add("DATA", "MPoly", 1);
    loops = w.add("DATA", "MLoop", 4);
    w.set_pointer(me, "mvert", verts);
    w.set_pointer(me, "medge", edges);
    w.set_pointer(me, "mpoly", polys);
    w.set_pointer(me, "mloop", loops);
    const float corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int v = 0; v < 4; ++v) {
      w.set_float(verts, "co", corners[v][0], v, 0);
      w.set_float(verts, "co", corners[v][1], v, 1);
      w.set_int(edges, "v1", v, v);
      // The modulo closes the outline: edges run 0-1, 1-2, 2-3 and finally 3-0.
      w.set_int(edges, "v2", (v + 1) % 4, v);
      // Loop v starts at vertex v and leaves along edge v, which holds because edge v was given v
      // as its first vertex.
      w.set_int(loops, "v", v, v);
      w.set_int(loops, "e", v, v);
    }
    // The polygon's first loop index stays at its zeroed value, which is right for a single
    // polygon whose corners begin at loop 0.
    w.set_int(polys, "totloop", 4);

    key = w.add("KE", "Key");
    w.set_pointer(me, "key", key);
    w.set_text(key, "id.name", "KEKey");
    // Twelve bytes are three 4-byte floats, one position per vertex; the data blocks below are
    // sized with the same stride, 4 * 12 = 48 bytes each.
    w.set_int(key, "elemsize", 12);
    basis = w.add("DATA", "KeyBlock");
    smile = w.add("DATA", "KeyBlock");
    basis_data = w.add_bytes(4 * 12);
    smile_data = w.add_bytes(4 * 12);
    // The two shape keys form a doubly linked list: the key block points at both ends, next and
    // prev join them, and the outer links stay null.
    w.set_pointer(key, "block.first", basis);
    w.set_pointer(key, "block.last", smile);
    w.set_pointer(key, "refkey", basis);
    w.set_pointer(basis, "next", smile);
    w.set_pointer(smile, "prev", basis);
    for (auto [block, name, data] :
         {std::tuple{basis, "Basis", basis_data}, std::tuple{smile, "Smile", smile_data}}) {
      w.set_text(block, "name", name);
      w.set_int(block, "totelem", 4);
      w.set_pointer(block, "data", data);
    }
    for (int v = 0; v < 4; ++v)
      for (std::uint64_t data : {basis_data, smile_data}) {
        // Vertex v starts at byte 12 * v with x, y and z at +0, +4 and +8, so the z of vertex 2
        // lands at byte 32. These blocks have no struct fields to name, hence the raw offsets.
        w.set_raw_float(data, 12 * v, corners[v][0]);
        w.set_raw_float(data, 12 * v + 4, corners[v][1]);
        w.set_raw_float(data, 12 * v + 8, data == smile_data ? 0.5f : 0.0f);
      }

    curve_ob = w.add("OB", "Object");
    w.set_text(curve_ob, "id.name", "OBStrands");
    w.set_int(curve_ob, "type", 2);
    for (int i = 0; i < 4; ++i) w.set_float(curve_ob, "obmat", 1.0f, 0, 5 * i);
    curve = w.add("CU", "Curve");
    w.set_pointer(curve_ob, "data", curve);
    w.set_text(curve, "id.name", "CUStrands");
    poly_spline = w.add("DATA", "Nurb");
    bezier_spline = w.add("DATA", "Nurb");
    points = w.add("DATA", "BPoint", 3);
    w.set_pointer(curve, "nurb.first", poly_spline);
    w.set_pointer(curve, "nurb.last", bezier_spline);
    w.set_pointer(poly_spline, "next", bezier_spline);
    w.set_int(poly_spline, "pntsu", 3);
    w.set_int(poly_spline, "pntsv", 1);
    w.set_int(poly_spline, "flagu", 1);
    w.set_pointer(poly_spline, "bp", points);
    // Only x is written, giving points at x = 0, 1 and 2; the other components remain zero.
    for (int p = 0; p < 3; ++p) w.set_float(points, "vec", float(p), p, 0);
    // This spline states a count of two points but gets no point block, so its bp pointer stays
    // null.
    w.set_int(bezier_spline, "pntsu", 2);
    w.set_int(bezier_spline, "type", 1);
  }
};

}  // namespace clib::test
