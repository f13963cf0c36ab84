/*
 * Stores named lists of points as property collections on an object, reusing the enclosing groups
 * from one call to the next.
 */
#include "support/recorded_shape_builder.h"

#include <string>

#include "support/property_builder.h"

namespace clib::test {

namespace {

// Looking before adding lets a second shape join the first one's group; a duplicate group would be
// hidden from find_member.
IDProperty* group_in(IDProperty* parent, std::string_view name) {
  if (IDProperty* found = find_member(parent, name)) return found;
  return add_member(parent, new_group(name));
}

}  // namespace

void record_shape(Object* object, std::string_view group, std::string_view name,
                  const std::vector<Double3>& points) {
  IDProperty* shapes = group_in(group_in(id_properties(object->id), "SHAPEKEY"), group);
  std::vector<IDProperty*> elements;
  for (const Double3& p : points) elements.push_back(new_double_array("", {p[0], p[1], p[2]}));
  add_member(shapes, new_collection(name, elements));
}

}  // namespace clib::test
