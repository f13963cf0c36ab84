// Quaternions as f4 arrays (w, x, y, z) and their conversions to and from rotation matrices
// (f33 layout, rows the rotated axes).
#pragma once

namespace clib {

float quat_dot(const float a[4], const float b[4]);

// Makes q unit length and returns its former length; a zero q becomes (0, 1, 0, 0).
float quat_normalize(float q[4]);

// The unit quaternion of the rotation held in matrix; each row is made unit first, so that
// scale does not disturb the result.
void quat_from_rotation(const float matrix[3][3], float q[4]);

// The rotation matrix of q, computed in double. q is used as given, unit or not.
void rotation_from_quat(const float q[4], float matrix[3][3]);

// The same after warning on standard error when q is not unit length.
void rotation_from_quat_checked(const float q[4], float matrix[3][3]);

}  // namespace clib
