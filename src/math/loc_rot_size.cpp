// The object matrix made from a location, a rotation quaternion and a scale.
#include "frame/guard.h"
#include "math/exports.h"
#include "math/matrix.h"
#include "math/quaternion.h"

extern "C" {

// Rows 0-2 are the rotated axes, axis i scaled by size[i] (the object's own axes, as an
// object's matrix holds them); row 3 is (loc, 1). A non-unit q is warned about, not
// normalised.
CLIB_EXPORT void ΔΔ变f3一位f4二向f3三缩为f44四(const float* loc, const float* q, const float* size,
                                               float* out) {
  clib::guarded(__func__, [&] {
    float rotation[3][3];
    clib::rotation_from_quat_checked(q, rotation);
    m result;
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) result.v[i][j] = rotation[i][j] * size[i];
    result.set_row(3, 卍Vector(loc));
    result.copy_to(as_f44(out));
  });
}

}  // extern "C"
