// One frame of a chain node: the rotation of an object with 10,000 registered descendants
// (100 children with 99 grandchildren each) through ΔΔPSR插值, against a hand-written loop of
// the same matrix products over plain arrays; and the shape-key blend of 1,000,000 recorded
// points against a plain loop of the same arithmetic.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <random>
#include <vector>

#include "frame/host.h"
#include "hierarchy/registry.h"
#include "nodes/ease.h"
#include "nodes/euler.h"
#include "nodes/interpolation.h"
#include "nodes/shape_key_blend.h"
#include "prop/idproperty.h"

namespace {

using clib::nodes::euler_matrix;
using clib::nodes::multiply_4x4;
using clib::nodes::placement_matrix;

// With these values the family has 1 + 100 * (1 + 99) = 10,001 objects; both rotation benchmarks
// count the root in the items they report.
constexpr int kChildren = 100;
constexpr int kGrandchildren = 99;

void set_identity(float m[4][4]) {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) m[i][j] = i == j ? 1.0f : 0.0f;
}

// The parent pointers lead into the objects vector, so it gets its full size at construction and
// must not grow afterwards. The registry it fills is global and its destructor empties all of it,
// so two families must not be alive at once.
struct Family {
  std::vector<Object> objects;  // [0] the root, then each child followed by its grandchildren

  Family() : objects(1 + kChildren * (1 + kGrandchildren)) {
    std::mt19937 random(3);
    std::uniform_real_distribution<float> value(-1.0f, 1.0f);
    for (Object& ob : objects) {
      for (int j = 0; j < 3; ++j) {
        ob.loc[j] = value(random);
        ob.rot[j] = value(random);
        // Keeps each scale between 0.5 and 1.5, never zero or negative.
        ob.size[j] = 1.0f + 0.5f * value(random);
      }
      set_identity(ob.obmat);
      set_identity(ob.parentinv);
      // Row 3 carries the translation, so this offset makes the inverse-parent product differ from
      // a multiplication by the identity.
      ob.parentinv[3][0] = value(random);
    }
    auto& entries = Do父Vpare子相对父ιGG.key(&objects[0]);
    // Runs over the array in the order the hand-written loop repeats: the first child is at 1 with
    // grandchildren at 2 to 100, the second child at 101.
    std::size_t at = 1;
    for (int c = 0; c < kChildren; ++c) {
      Object* child = &objects[at++];
      child->parent = &objects[0];
      entries.push_back(卍parent::make(child, &objects[0]));
      // One entry is pushed per child, so entry c is the child just added. The reference is
      // fetched again on each pass because a push into entries may move the earlier ones.
      auto& nested = entries.data()[c].Vpare子;
      for (int g = 0; g < kGrandchildren; ++g) {
        Object* grandchild = &objects[at++];
        grandchild->parent = child;
        nested.push_back(卍parent::make(grandchild, child));
      }
    }
  }
  // The registry is keyed by the address of an object that is about to be freed, so its entries
  // have to go with the family.
  ~Family() { Do父Vpare子相对父ιGG.clear(); }
};

void BM_RotationFrameThroughTheExport(benchmark::State& state) {
  Family family;
  const float start[3] = {0, 0, 0}, end[3] = {0.5f, 1.0f, -0.25f};
  float result[3];
  for (auto _ : state) {
    // The arguments 5, 10 and 2 and the start and end triples are the ones BM_RotationFrameByHand
    // uses; change both sides together or the two times no longer compare.
    ΔΔPSR插值(nullptr, 0, 0, nullptr, &family.objects[0], 5, 10, 0, false, false, false, start, end,
              2, nullptr, "R", result);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(family.objects.size()));
}
BENCHMARK(BM_RotationFrameThroughTheExport);

// Vectors are rows here, so the product reads left to right: own placement, inverse parent, then
// the parent's world matrix. The parent's obmat must already hold this frame's value.
void place(Object& child, const Object& parent) {
  float local[4][4], through[4][4];
  placement_matrix(child.loc, child.rot, child.size, local);
  multiply_4x4(local, child.parentinv, through);
  multiply_4x4(through, parent.obmat, child.obmat);
}

void BM_RotationFrameByHand(benchmark::State& state) {
  Family family;
  std::vector<Object>& obs = family.objects;
  const float start[3] = {0, 0, 0}, end[3] = {0.5f, 1.0f, -0.25f};
  for (auto _ : state) {
    // Only the difference is eased. Because start is zero, the eased value serves directly as the
    // rotation, with nothing added back.
    const float d[3] = {end[0] - start[0], end[1] - start[1], end[2] - start[2]};
    float value[3];
    clib::nodes::ease_in_out_delta(d, 5, 10, false, false, 2, value);
    Object& root = obs[0];
    float e[3][3];
    euler_matrix(value, e);
    for (int i = 0; i < 3; ++i) {
      root.rot[i] = value[i];
      // Scales row i by size[i] and writes only the 3x3 part; the translation row stays as the
      // constructor's identity left it.
      for (int j = 0; j < 3; ++j) root.obmat[i][j] = e[i][j] * root.size[i];
    }
    std::size_t at = 1;
    for (int c = 0; c < kChildren; ++c) {
      Object& child = obs[at++];
      place(child, root);
      // Each child is placed before its own grandchildren, since they read the matrix it has just
      // received.
      for (int g = 0; g < kGrandchildren; ++g) place(obs[at++], child);
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(obs.size()));
}
BENCHMARK(BM_RotationFrameByHand);

constexpr int kPoints = 1000000;

// An array of properties whose elements are arrays of 3 doubles, as the add-on records shapes.
struct Shape {
  IDProperty record{};
  std::vector<IDProperty> elements;
  std::vector<double> xyz;

  // Both vectors are sized before any address is taken, so the pointers stored in the elements and
  // in the record stay valid.
  explicit Shape(double scale) : elements(kPoints), xyz(3 * static_cast<std::size_t>(kPoints)) {
    for (int i = 0; i < kPoints; ++i) {
      // Coordinates repeat every 1000 points: with scale 2, point 3 is (6, 7, 8), and so is point
      // 1003.
      for (int j = 0; j < 3; ++j) xyz[3 * i + j] = scale * (i % 1000) + j;
      elements[i].type = clib::IDP_ARRAY;
      elements[i].subtype = clib::IDP_DOUBLE;
      elements[i].len = 3;
      elements[i].data.pointer = &xyz[3 * static_cast<std::size_t>(i)];
    }
    record.type = clib::IDP_IDPARRAY;
    record.len = kPoints;
    record.data.pointer = elements.data();
  }
};

struct Blend {
  // The two shapes differ by i % 1000 on each axis: point 7 goes from (7, 8, 9) to (14, 15, 16), a
  // difference of 7 three times.
  Shape from{1.0}, to{2.0};
  std::vector<float> data = std::vector<float>(3 * static_cast<std::size_t>(kPoints));
  KeyBlock block{};
  Blend() {
    block.totelem = kPoints;
    block.data = data.data();
  }
};

void BM_ShapeKeyBlend(benchmark::State& state) {
  Blend blend;
  for (auto _ : state) {
    clib::nodes::blend_shapes("bench", kPoints, 3, 10, 2, blend.from.record, blend.to.record,
                              blend.block, 3);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_ShapeKeyBlend)->Unit(benchmark::kMillisecond);

void BM_ShapeKeyBlendByHand(benchmark::State& state) {
  Blend blend;
  const auto* a_points = blend.from.elements.data();
  const auto* b_points = blend.to.elements.data();
  float* out = blend.data.data();
  for (auto _ : state) {
    for (int i = 0; i < kPoints; ++i) {
      // Goes through each element's own pointer rather than indexing xyz, so the loop includes one
      // pointer load per point and shape.
      const auto* a = static_cast<const double*>(a_points[i].data.pointer);
      const auto* b = static_cast<const double*>(b_points[i].data.pointer);
      // Subtracts in double and narrows to float afterwards; narrowing the operands first could
      // change the last digits.
      const float d[3] = {static_cast<float>(b[0] - a[0]), static_cast<float>(b[1] - a[1]),
                          static_cast<float>(b[2] - a[2])};
      float eased[3];
      clib::nodes::ease_in_out_delta(d, 3, 10, false, false, 2, eased);
      // Unlike the rotation case the starting point is not zero, so it is added back, in double,
      // before the result is narrowed.
      for (int j = 0; j < 3; ++j) out[3 * i + j] = static_cast<float>(eased[j] + a[j]);
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_ShapeKeyBlendByHand)->Unit(benchmark::kMillisecond);

}  // namespace
