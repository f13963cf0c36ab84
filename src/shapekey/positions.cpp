/*
 * Reads and writes vertex positions held as packed float triples in a key block, with the mesh's
 * MVert.co as the other source for whole-mesh reads. The single-vertex exports find the block,
 * turn the vertex into a float offset with float_index, and touch the data only when that offset
 * is not negative. The whole-mesh exports ask position_source to split the vertices into a range
 * read from the block and a range read from MVert, then copy the two in that order. The output
 * arrays belong to the caller and are not allocated here.
 */
#include "shapekey/positions.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "frame/arguments.h"
#include "frame/console.h"
#include "frame/guard.h"
#include "shapekey/inputs.h"
#include "shapekey/key_blocks.h"

namespace clib::shapekey {
namespace {

// Key index with which Δ根据SKξ返回网点coLIB skips the key block lookup and reads MVert.co for the whole
// mesh.
constexpr int kNoKey = -1;

// Index of the first float of vertex's component, when the block holds it; -1 otherwise.
std::int64_t float_index(const Object& object, const KeyBlock& block, int vertex, int component,
                         int components_used) {
  // components_used is how many consecutive floats the caller will touch, and they must stay
  // within one vertex: with 3 only component 0 passes, with 1 components 0 to 2 do.
  if (vertex < 0 || component < 0 || component > 3 - components_used) return -1;
  // Widened before multiplying, because 3 * vertex can exceed the range of int. Vertex 2,
  // component 1 gives 7, which with one float used needs a block of at least 8 floats.
  std::int64_t index = 3 * static_cast<std::int64_t>(vertex) + component;
  return index + components_used <= block_floats(object, block) ? index : -1;
}

void report_outside(const char* export_name, int vertex, const KeyBlock& block) {
  console::error("%s: vertex %d lies outside key block %.64s (%d elements, data %s)\n",
                 console::literal(export_name).c_str(), vertex, block.name, block.totelem,
                 block.data != nullptr ? "set" : "null");
}

}  // namespace

// Keeps 0 <= block_count <= count. For a mesh of 8 vertices and a block of 5 elements, block_count
// is 5 and vertices 5 to 7 come from MVert.co; if mvert is null as well, count drops to 5.
PositionSource position_source(const char* export_name, const Mesh& mesh, const KeyBlock* block) {
  PositionSource source;
  source.count = std::max(mesh.totvert, 0);
  source.vertices = mesh.mvert;
  if (block != nullptr) {
    if (block->data == nullptr) {
      console::error("%s: key block %.64s has no data; MVert.co is read instead\n",
                     console::literal(export_name).c_str(), block->name);
    } else {
      source.block_data = static_cast<const float*>(block->data);
      // A block longer than the mesh is cut to the mesh's count, since callers size their output
      // by totvert.
      source.block_count = std::clamp(block->totelem, 0, source.count);
      if (source.block_count < source.count) {
        console::error(
            "%s: key block %.64s holds %d of the mesh's %d vertices; MVert.co is read "
            "for the rest\n",
            console::literal(export_name).c_str(), block->name, block->totelem, source.count);
      }
    }
  }
  if (source.vertices == nullptr && source.block_count < source.count) {
    console::error("%s: mesh %.66s has no vertex array; %d positions not read\n",
                   console::literal(export_name).c_str(), mesh.id.name,
                   source.count - source.block_count);
    // Shrinking count empties the MVert range, so the readers never index a null vertices pointer.
    source.count = source.block_count;
  }
  return source;
}

}  // namespace clib::shapekey

using clib::shapekey::block_floats;
using clib::shapekey::key_block;
using clib::shapekey::kNoKey;

extern "C" {

CLIB_EXPORT float fΔΔ根据ξ返回SK位置(int vertex, int component, const Object* object,
                                     int key_index) {
  const char* export_name = __func__;
  return clib::guarded(export_name, -1.0f, [&] {
    const KeyBlock* block = object != nullptr ? key_block(object, key_index) : nullptr;
    if (object == nullptr || block == nullptr) {
      clib::console::print("没有!o||!kbA\n");
      return -1.0f;
    }
    std::int64_t index = clib::shapekey::float_index(*object, *block, vertex, component, 1);
    if (index < 0) {
      clib::console::error(
          "%s: vertex %d, component %d lies outside key block %.64s (%d "
          "elements); -1.0 returned\n",
          clib::console::literal(export_name).c_str(), vertex, component, block->name,
          block->totelem);
      return -1.0f;
    }
    return static_cast<const float*>(block->data)[index];
  });
}

CLIB_EXPORT void ΔΔ把记录的位置应用到SK(const Object* object, int vertex, const float* position,
                                        int key_index) {
  const char* export_name = __func__;
  clib::guarded(export_name, [&] {
    KeyBlock* block = object != nullptr ? key_block(object, key_index) : nullptr;
    // Testing the block is enough for object too: block is null whenever object is, so object can
    // be dereferenced below.
    if (block == nullptr || block->data == nullptr) {
      clib::console::print("C==没有f3SK位置\n");
      return;
    }
    if (!clib::all_present(export_name, {{position, "position"}})) return;
    std::int64_t index = clib::shapekey::float_index(*object, *block, vertex, 0, 3);
    if (index < 0) {
      clib::shapekey::report_outside(export_name, vertex, *block);
      return;
    }
    // float_index was asked for 3 floats from component 0, so the whole triple fits; for vertex 4,
    // floats 12 to 14 are replaced.
    std::memcpy(static_cast<float*>(block->data) + index, position, 3 * sizeof(float));
  });
}

CLIB_EXPORT void Δ根据SKξ返回网点coLIB(const Object* object, int key_index, float (*out)[3]) {
  const char* export_name = __func__;
  clib::guarded(export_name, [&] {
    const Mesh* mesh = clib::shapekey::mesh_of(export_name, object);
    if (mesh == nullptr || !clib::all_present(export_name, {{out, "output"}})) return;
    const KeyBlock* block = key_index != kNoKey ? key_block(object, key_index) : nullptr;
    clib::console::print("id名= %.66s\n", mesh->id.name);
    clib::shapekey::PositionSource source =
        clib::shapekey::position_source(export_name, *mesh, block);
    // block_data can be null when block_count is 0, and memcpy must not be given a null pointer
    // even for zero bytes. One call covers the range because the rows of out and the block's data
    // are both packed float triples.
    if (source.block_count > 0) {
      std::memcpy(out, source.block_data, 3 * sizeof(float) * source.block_count);
    }
    for (int i = source.block_count; i < source.count; ++i) {
      std::memcpy(out[i], source.vertices[i].co, 3 * sizeof(float));
    }
  });
}

CLIB_EXPORT void ΔΔ根据点ξ返回网点coL(const Object* object, int key_index, float** out) {
  const char* export_name = __func__;
  clib::guarded(export_name, [&] {
    const Mesh* mesh = clib::shapekey::mesh_of(export_name, object);
    if (mesh == nullptr || !clib::all_present(export_name, {{out, "output"}})) return;
    const KeyBlock* block = key_block(object, key_index);
    clib::console::print("返回kbA==  %.64s %.66s\n",
                         block != nullptr ? block->name : "(no key block)", object->id.name);
    clib::shapekey::PositionSource source =
        clib::shapekey::position_source(export_name, *mesh, block);
    int skipped = 0;
    // Copies vertices first to end - 1, taking each source address from position_of, so both
    // ranges share the null check and the count of skipped entries.
    auto copy = [&](int first, int end, auto position_of) {
      for (int i = first; i < end; ++i) {
        float* to = out[i];
        if (to == nullptr) {
          ++skipped;
          continue;
        }
        const float* from = position_of(i);
        to[0] = from[0], to[1] = from[1], to[2] = from[2];
      }
    };
    copy(0, source.block_count,
         [&](int i) { return source.block_data + 3 * static_cast<std::ptrdiff_t>(i); });
    // Starts where the block range stopped, so no vertex is copied twice; without block data it
    // starts at 0.
    copy(source.block_count, source.count, [&](int i) { return source.vertices[i].co; });
    if (skipped > 0) {
      clib::console::error("%s: %d output addresses are null; those vertices were skipped\n",
                           clib::console::literal(export_name).c_str(), skipped);
    }
  });
}

}  // extern "C"
