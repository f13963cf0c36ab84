/*
 * Keeps an object's channel fields and its world matrix in step when one channel changes. Matrices
 * act on row vectors, so rows 0 to 2 hold the axes, row 3 holds the translation, and a parent's
 * matrix multiplies from the right. Location writes row 3 alone, while rotation and scale write
 * the axis rows.
 */
#include "nodes/object_placement.h"

#include <cmath>

#include "nodes/euler.h"

namespace clib::nodes {

namespace {

// parentinv · parent.obmat: the matrix that carries the object's local placement into the
// world.
void parent_frame(const Object& object, float out[4][4]) {
  multiply_4x4(object.parentinv, object.parent->obmat, out);
}

void scale_rows(float matrix[4][4], const float factors[3]) {
  for (int i = 0; i < 3; ++i) {
    if (factors[i] == 1.0f) continue;
    for (int j = 0; j < 3; ++j) matrix[i][j] *= factors[i];
  }
}

}  // namespace

void place_location(Object& object, const float value[3]) {
  float world[3] = {value[0], value[1], value[2]};
  if (object.parent != nullptr) {
    float frame[4][4];
    parent_frame(object, frame);
    transform_point(frame, value, world);
  }
  for (int j = 0; j < 3; ++j) {
    object.obmat[3][j] = world[j];
    object.loc[j] = value[j];
  }
}

void place_rotation(Object& object, const float value[3]) {
  for (int j = 0; j < 3; ++j) object.rot[j] = value[j];
  float rotation[3][3];
  euler_matrix(value, rotation);
  if (object.parent != nullptr) {
    float frame[4][4];
    parent_frame(object, frame);
    multiply_3x3_into(rotation, frame, object.obmat);
  } else {
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) object.obmat[i][j] = rotation[i][j];
  }
  // The rotation written above carries no object scale, so the stored size has to be applied
  // again.
  scale_axis_rows(object);
}

void place_scale(Object& object, const float value[3]) {
  for (int j = 0; j < 3; ++j) object.size[j] = value[j];
  for (int i = 0; i < 3; ++i) {
    float* row = object.obmat[i];
    const float squared = row[0] * row[0] + row[1] * row[1] + row[2] * row[2];
    // Negated so that a NaN length also zeroes the row. A row (0, 3, 4) has length 5 and, with a
    // value of 2, ends as (0, 1.2, 1.6).
    if (!(squared > 1e-35f)) {
      row[0] = row[1] = row[2] = 0.0f;
      continue;
    }
    const float length = std::sqrt(squared);
    for (int j = 0; j < 4; ++j) row[j] /= length;
  }
  scale_rows(object.obmat, value);
}

void scale_axis_rows(Object& object) {
  scale_rows(object.obmat, object.size);
}

}  // namespace clib::nodes
