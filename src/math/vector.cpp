#include "math/vector.h"

namespace clib {
const 卍Vector zero_vector;
}  // namespace clib
