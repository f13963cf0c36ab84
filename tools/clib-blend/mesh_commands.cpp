// clib-blend's mesh measurements: triangles, polygon normals and centres, face centres and
// normals, face path lengths.
#include <cstdio>
#include <vector>

#include "exports.h"
#include "session.h"

namespace clib::tool {
namespace {

// Returns the single operand, or throws a usage error naming the command. The reference points
// into the session's options.
const std::string& one_object(const Session& session, const char* command) {
  if (session.options().operands.size() != 1)
    throw UsageError(std::string(command) + " takes one mesh object");
  return session.options().operands[0];
}

// The cast is unchecked, so object has to be a mesh; callers here pass what mesh_object returned.
const Mesh& mesh_of(const Object* object) {
  return *static_cast<const Mesh*>(object->data);
}

// Counts the triangles the polygons make when each is split from one corner: a quad gives 2 and a
// pentagon 3, so the two together give 5.
int fan_triangles(const Mesh& mesh) {
  int total = 0;
  for (int p = 0; p < mesh.totpoly; ++p) total += mesh.mpoly[p].totloop - 2;
  return total;
}

void print_vector(const char* label, const float* v) {
  std::printf(" %s %.6g %.6g %.6g", label, v[0], v[1], v[2]);
}

}  // namespace

// Compares the library's triangle count with the one worked out from the polygons. A mismatch sets
// the status to 1, but the remaining objects are still processed.
int run_triangles(Session& session) {
  auto triangles = session.library().require<TrianglesFn>(kTriangles);
  std::vector<std::string> names = session.options().operands;
  // With no operands, every mesh object in the file that has data is measured.
  if (names.empty())
    for (const blendfile::ObjectSummary& object : blendfile::list_objects(session.file()))
      if (object.type == host::kObjectMesh && object.data != nullptr) names.push_back(object.name);
  int status = 0;
  for (const std::string& name : names) {
    Object* object = session.mesh_object(name);
    int count;
    {
      // The silence ends with this block, before the result is printed.
      ConsoleSilence silence(session.options().quiet);
      count = triangles(object);
    }
    int expected = fan_triangles(mesh_of(object));
    std::printf("%s: %d triangles\n", name.c_str(), count);
    if (count != expected) {
      std::fprintf(stderr, "clib-blend: %s: %s gave %d triangles, its polygons make %d\n",
                   name.c_str(), kTriangles, count, expected);
      status = 1;
    }
  }
  return status;
}

// Asks the library for each polygon's normal, centre and direction separately. All three calls get
// the mesh's own vertex array and a pointer to the same polygon, and nothing is transformed to
// world space here.
int run_normals(Session& session) {
  const std::string& name = one_object(session, "normals");
  auto normal = session.library().require<PolygonNormalFn>(kPolygonNormal);
  auto centre = session.library().require<PolygonVectorFn>(kPolygonCentre);
  auto direction = session.library().require<PolygonVectorFn>(kPolygonDirection);
  const Mesh& mesh = mesh_of(session.mesh_object(name));
  std::printf("%s: %d polygons (object space)\n", name.c_str(), mesh.totpoly);
  for (int p = 0; p < mesh.totpoly; ++p) {
    float n[3];
    卍Vector c, d;
    {
      ConsoleSilence silence(session.options().quiet);
      normal(&mesh, mesh.mvert, &mesh.mpoly[p], n);
      c = centre(&mesh, mesh.mvert, &mesh.mpoly[p]);
      d = direction(&mesh, mesh.mvert, &mesh.mpoly[p]);
    }
    // print_vector takes three consecutive floats, so the components are copied into arrays first.
    const float cv[3] = {c.x, c.y, c.z}, dv[3] = {d.x, d.y, d.z};
    std::printf("polygon %d", p);
    print_vector("centre", cv);
    print_vector("normal", n);
    print_vector("direction", dv);
    std::printf("\n");
  }
  return 0;
}

// Prints a centre and a normal per face, where a face is a polygon or, with the triangles option,
// a triangle. World space is the default, so the local option is negated for the call.
int run_faces(Session& session) {
  const Options& options = session.options();
  const std::string& name = one_object(session, "faces");
  auto collect = session.library().require<FaceCentresNormalsFn>(kFaceCentresNormals);
  // The triangle export is looked up only when needed, so polygon output works with a library that
  // lacks it.
  auto triangles = options.triangles ? session.library().require<TrianglesFn>(kTriangles) : nullptr;
  Object* object = session.mesh_object(name);
  int faces = mesh_of(object).totpoly;
  std::vector<float> centres, normals;
  {
    ConsoleSilence silence(options.quiet);
    // The collection reads the library's triangle list as it stands: build it for this mesh.
    if (triangles != nullptr) faces = triangles(object);
    // The buffers can be sized only now, because the triangle call may have changed the face
    // count: a single quad becomes 2 triangles and needs 6 floats in each buffer.
    centres.assign(std::size_t(faces) * 3, 0.0f);
    normals.assign(std::size_t(faces) * 3, 0.0f);
    collect(object, options.triangles, !options.local, options.key.value_or(-1), centres.data(),
            normals.data());
  }
  std::printf("%s: %d %s (%s space)\n", name.c_str(), faces,
              options.triangles ? "triangles" : "polygons", options.local ? "object" : "world");
  for (int f = 0; f < faces; ++f) {
    std::printf("face %d", f);
    print_vector("centre", &centres[3 * std::size_t(f)]);
    print_vector("normal", &normals[3 * std::size_t(f)]);
    std::printf("\n");
  }
  return 0;
}

// Prints the path length the library gives for each polygon, then the mean, which is the call's
// return value and is not recomputed here.
int run_lengths(Session& session) {
  const std::string& name = one_object(session, "lengths");
  auto lengths_of = session.library().require<FacePathLengthsFn>(kFacePathLengths);
  Object* object = session.mesh_object(name);
  int polygons = mesh_of(object).totpoly;
  std::vector<float> lengths(polygons), centres(std::size_t(polygons) * 3);
  float mean;
  {
    ConsoleSilence silence(session.options().quiet);
    // Without a chosen key, -1 is passed, which stands for the mesh's own vertices. The false flag
    // asks for no centres, and only the lengths and mean are printed.
    mean = lengths_of(object, polygons, 0, session.options().key.value_or(-1), false,
                      lengths.data(), centres.data());
  }
  std::printf("%s: %d polygons\n", name.c_str(), polygons);
  for (int p = 0; p < polygons; ++p) std::printf("polygon %d length %.6g\n", p, lengths[p]);
  std::printf("mean %.6g\n", mean);
  return 0;
}

}  // namespace clib::tool
