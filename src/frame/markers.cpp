/*
 * One assignment copies a pointer, so both objects then share its target; the others leave their
 * object unchanged.
 */
#include "frame/markers.h"

卐ARMATURE& 卐ARMATURE::operator=(const 卐ARMATURE&) {
  return *this;
}

卐CONTEXT& 卐CONTEXT::operator=(const 卐CONTEXT& other) {
  context = other.context;
  return *this;
}

卐MATH& 卐MATH::operator=(const 卐MATH&) {
  return *this;
}

卐OBJECT& 卐OBJECT::operator=(const 卐OBJECT&) {
  return *this;
}

卐PROPERTY& 卐PROPERTY::operator=(const 卐PROPERTY&) {
  return *this;
}
