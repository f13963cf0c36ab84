// The math exports beside plain reference loops of the same arithmetic, compiled in the same
// run. Each pair works through the same inputs, so the ratio of their times is the cost of the
// export over the arithmetic itself.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <utility>
#include <vector>

#include "math/exports.h"
#include "math/vector.h"

namespace {

constexpr int input_count = 256;

// Entry n starts at 16 * n in matrices, 9 * n in rotations and 4 * n in quaternions. The fixed
// seed gives every run the same data.
struct Inputs {
  std::vector<float> matrices;     // input_count f44 object matrices
  std::vector<float> rotations;    // input_count f33 rotation matrices
  std::vector<float> quaternions;  // input_count unit f4
  std::vector<卍Vector> points;

  Inputs() {
    std::mt19937 random(1);
    // A scale of at least 0.5 keeps the object matrices invertible, so the inversions run through
    // all four columns instead of stopping at a zero pivot.
    std::uniform_real_distribution<float> unit(-1, 1), scale(0.5f, 2);
    for (int n = 0; n < input_count; ++n) {
      float q[4] = {unit(random), unit(random), unit(random), unit(random)};
      // Normalised before use because both matrices below are built from this q, and the reference
      // conversion holds only for unit length.
      normalize_q(q);
      quaternions.insert(quaternions.end(), q, q + 4);
      const float loc[3] = {10 * unit(random), 10 * unit(random), 10 * unit(random)};
      const float size[3] = {scale(random), scale(random), scale(random)};
      float f44[16];
      ΔΔ变f3一位f4二向f3三缩为f44四(loc, q, size, f44);
      matrices.insert(matrices.end(), f44, f44 + 16);
      float f33[9];
      ΔΔ转f4_f33(q, f33);
      rotations.insert(rotations.end(), f33, f33 + 9);
      points.emplace_back(unit(random), unit(random), unit(random));
    }
  }
};

// The arrays are built on the first call and shared, read-only, by all later ones.
const Inputs& inputs() {
  static const Inputs instance;
  return instance;
}

// Reference: the same elimination with partial pivoting and the same double steps.
int reference_invert(const float* source, float* out) {
  // Row operations turn t into the identity; the same operations applied to r turn the identity
  // into the inverse.
  float t[4][4], r[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
  for (int i = 0; i < 16; ++i) t[i / 4][i % 4] = source[i];
  for (int i = 0; i < 4; ++i) {
    // Looks for the largest absolute value from row i down. A column of 0.5, -2, 1, 0 picks the
    // row with -2; on a tie the upper row stays.
    float largest = std::fabs(t[i][i]);
    int row = i;
    for (int j = i + 1; j < 4; ++j)
      if (std::fabs(t[j][i]) > largest) largest = std::fabs(t[j][i]), row = j;
    if (row != i) std::swap(t[i], t[row]), std::swap(r[i], r[row]);
    // Copied before the division, because t[i][i] itself becomes 1 at k == i and the later columns
    // would then be divided by 1.
    double p = t[i][i];
    // The pivot is zero only when nothing usable is left in the column, so the matrix is singular;
    // out has not been written at this point.
    if (p == 0) return 0;
    for (int k = 0; k < 4; ++k) t[i][k] = float(t[i][k] / p), r[i][k] = float(r[i][k] / p);
    // Clears the column above the pivot as well as below it, so no back substitution follows.
    for (int j = 0; j < 4; ++j) {
      if (j == i) continue;
      // Held in a copy for the same reason as the pivot: the entry is reduced to about zero at k
      // == i while later columns still need the factor.
      double f = t[j][i];
      for (int k = 0; k < 4; ++k) t[j][k] -= float(t[i][k] * f), r[j][k] -= float(r[i][k] * f);
    }
  }
  // The source was copied at the start and out is written last, so both may be the same array.
  for (int i = 0; i < 16; ++i) out[i] = r[i / 4][i % 4];
  return 1;
}

// Reference: rows made unit, then the trace branch (the inputs' w is never small).
void reference_quat_from_rotation(const float* m, float* q) {
  float r[9];
  for (int i = 0; i < 3; ++i) {
    const float* row = m + 3 * i;
    float squared = row[0] * row[0] + row[1] * row[1] + row[2] * row[2];
    float length = std::sqrt(squared);
    // A row shorter than about 3e-18 becomes zeros instead of being divided by a vanishing length.
    for (int j = 0; j < 3; ++j) r[3 * i + j] = squared > 1e-35f ? row[j] / length : 0;
  }
  // For a rotation, one plus the trace is four times w squared, so tr is w squared. A quarter turn
  // about z has diagonal 0, 0, 1, giving tr = 0.5 and w = 0.7071.
  double tr = 0.25 * double(1.0f + r[0] + r[4] + r[8]);
  double s = std::sqrt(tr);
  q[0] = float(s);
  // From here s is 1 / (4w), and each difference of mirrored entries is 4w times one component. In
  // the quarter turn r[1] - r[3] = 2, and 2 * 0.3536 gives z = 0.7071.
  s = 1.0 / (4.0 * s);
  q[1] = float((r[5] - r[7]) * s);
  q[2] = float((r[6] - r[2]) * s);
  q[3] = float((r[1] - r[3]) * s);
  float length = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3]);
  float inverse = 1.0f / length;
  for (int i = 0; i < 4; ++i) q[i] *= inverse;
}

// Scaling each component by the square root of two makes every product below twice the plain one,
// so m[0] is 1 - 2(y² + z²). The input must be a unit quaternion; its length is not checked.
void reference_rotation_from_quat(const float* q, float* m) {
  const double s = 1.4142135623730951;
  double a = s * q[0], b = s * q[1], c = s * q[2], d = s * q[3];
  m[0] = float(1.0 - c * c - d * d), m[1] = float(a * d + b * c), m[2] = float(b * d - a * c);
  m[3] = float(b * c - a * d), m[4] = float(1.0 - b * b - d * d), m[5] = float(a * b + c * d);
  m[6] = float(a * c + b * d), m[7] = float(c * d - a * b), m[8] = float(1.0 - b * b - c * c);
}

// Runs operation(n) for every input in each iteration.
template <class Operation>
void over_inputs(benchmark::State& state, Operation operation) {
  for (auto _ : state) {
    for (int n = 0; n < input_count; ++n) operation(n);
  }
  // Counts single operations, so the reported rate is per input and not per pass over the 256.
  state.SetItemsProcessed(state.iterations() * input_count);
}

void BM_Invert(benchmark::State& state) {
  float out[16];
  over_inputs(state, [&](int n) {
    benchmark::DoNotOptimize(ΔΔ反转f44一为f44二(&inputs().matrices[16 * n], out));
    benchmark::ClobberMemory();
  });
}

void BM_InvertReference(benchmark::State& state) {
  float out[16];
  over_inputs(state, [&](int n) {
    benchmark::DoNotOptimize(reference_invert(&inputs().matrices[16 * n], out));
    benchmark::ClobberMemory();
  });
}

void BM_QuatFromRotation(benchmark::State& state) {
  float q[4];
  over_inputs(state, [&](int n) {
    ΔΔ变f33一为f4二向(&inputs().rotations[9 * n], q);
    benchmark::DoNotOptimize(q);
    benchmark::ClobberMemory();
  });
}

void BM_QuatFromRotationReference(benchmark::State& state) {
  float q[4];
  over_inputs(state, [&](int n) {
    reference_quat_from_rotation(&inputs().rotations[9 * n], q);
    benchmark::DoNotOptimize(q);
    benchmark::ClobberMemory();
  });
}

void BM_RotationFromQuat(benchmark::State& state) {
  float m[9];
  over_inputs(state, [&](int n) {
    ΔΔ转f4_f33(&inputs().quaternions[4 * n], m);
    benchmark::DoNotOptimize(m);
    benchmark::ClobberMemory();
  });
}

void BM_RotationFromQuatReference(benchmark::State& state) {
  float m[9];
  over_inputs(state, [&](int n) {
    reference_rotation_from_quat(&inputs().quaternions[4 * n], m);
    benchmark::DoNotOptimize(m);
    benchmark::ClobberMemory();
  });
}

void BM_TransformPoint(benchmark::State& state) {
  over_inputs(state, [&](int n) {
    卍Vector p = transform_point(&inputs().matrices[16 * n], inputs().points[n]);
    // Nothing is stored to memory here, so the sum is what keeps all three coordinates from being
    // optimised away.
    benchmark::DoNotOptimize(p.x + p.y + p.z);
  });
}

void BM_TransformPointReference(benchmark::State& state) {
  over_inputs(state, [&](int n) {
    const float* m = &inputs().matrices[16 * n];
    const 卍Vector& p = inputs().points[n];
    // The point is a row vector with an implied fourth component of 1, which is why m[12] to m[14]
    // are added unscaled. The fourth column is ignored.
    float x = p.x * m[0] + p.y * m[4] + p.z * m[8] + m[12];
    float y = p.x * m[1] + p.y * m[5] + p.z * m[9] + m[13];
    float z = p.x * m[2] + p.y * m[6] + p.z * m[10] + m[14];
    benchmark::DoNotOptimize(x + y + z);
  });
}

BENCHMARK(BM_Invert);
BENCHMARK(BM_InvertReference);
BENCHMARK(BM_QuatFromRotation);
BENCHMARK(BM_QuatFromRotationReference);
BENCHMARK(BM_RotationFromQuat);
BENCHMARK(BM_RotationFromQuatReference);
BENCHMARK(BM_TransformPoint);
BENCHMARK(BM_TransformPointReference);

}  // namespace
