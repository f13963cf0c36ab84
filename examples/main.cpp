// The main example: loads libCLIB.so the way the add-on does (by path, resolving exports by
// their UTF-8 names) and drives what the library offers today on a small scene built in
// memory: a quad mesh object parented to an empty.
#include <dlfcn.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "frame/host.h"
#include "math/container.h"
#include "math/vector.h"

namespace {

void* library = nullptr;

template <class F>
F resolve(const char* name) {
  void* symbol = dlsym(library, name);
  if (symbol == nullptr) {
    std::fprintf(stderr, "export missing: %s\n", name);
    std::exit(1);
  }
  return reinterpret_cast<F>(symbol);
}

void set_identity(float m[4][4]) {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) m[i][j] = i == j ? 1.0f : 0.0f;
}

}  // namespace

int main(int argc, char** argv) {
  const char* path = argc > 1 ? argv[1] : CLIB_LIBRARY_PATH;
  library = dlopen(path, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    std::fprintf(stderr, "cannot load %s: %s\n", path, dlerror());
    return 1;
  }

  // A quad mesh: four vertices, one polygon.
  MVert vertices[4] = {};
  const float corners[4][3] = {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 1, 0}};
  for (int i = 0; i < 4; ++i) std::memcpy(vertices[i].co, corners[i], sizeof corners[i]);
  MLoop loops[4] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}};
  MPoly polygon = {0, 4, 0, 0, 0};
  Mesh mesh = {};
  mesh.mvert = vertices;
  mesh.mloop = loops;
  mesh.mpoly = &polygon;
  mesh.totvert = 4;
  mesh.totloop = 4;
  mesh.totpoly = 1;

  // Two objects in a scene: "Quad" (the mesh) parented to "Root" (an empty).
  Object root = {}, quad = {};
  std::strcpy(root.id.name, "OBRoot");
  std::strcpy(quad.id.name, "OBQuad");
  quad.type = clib::host::kObjectMesh;
  quad.data = &mesh;
  quad.parent = &root;
  for (Object* ob : {&root, &quad}) {
    set_identity(ob->obmat);
    set_identity(ob->parentinv);
    set_identity(ob->imat);
  }
  root.obmat[3][0] = 5.0f;  // the root stands at x = 5
  Base bases[2] = {};
  bases[0].object = &root;
  bases[1].object = &quad;
  bases[0].next = &bases[1];
  bases[1].prev = &bases[0];
  Scene scene = {};
  scene.base.first = &bases[0];
  scene.base.last = &bases[1];
  bContext context = {};
  context.scene = &scene;

  // Mesh queries: fan triangles and the polygon's normal and centre.
  auto collect_triangles = resolve<int (*)(const Object*)>("iΔ收集三角面点ξLIB");
  auto normal = resolve<void (*)(const Mesh*, const MVert*, const MPoly*, float*)>("Δ求面法线LIB");
  auto centre = resolve<clib_vector (*)(const Mesh*, const MVert*, const MPoly*)>("vΔ求面位LIB");
  auto print_v = resolve<void (*)(const char*, 卍Vector)>("ΔΔ打印vLIB");
  auto print_f3 = resolve<void (*)(const char*, const float*)>("ΔΔ打印f3LIB");
  int triangles = collect_triangles(&quad);
  std::printf("triangles of the quad: %d\n", triangles);
  float n[3];
  normal(&mesh, vertices, &polygon, n);
  print_f3("normal", n);
  print_v("centre", centre(&mesh, vertices, &polygon));

  // Math: invert the root's world matrix.
  auto invert = resolve<int (*)(const float*, float*)>("ΔΔ反转f44一为f44二");
  auto print_f44 = resolve<void (*)(const char*, const float*)>("ΔΔ打印f44LIB");
  float inverse[16];
  if (invert(&root.obmat[0][0], inverse) == 1) print_f44("inverse of Root", inverse);

  // The parent-child registry, then the direct children of Root.
  auto build_registry = resolve<void (*)(bContext*)>("ΔΔ场景建立父子LIB");
  auto children_of = resolve<Vo* (*)(Scene*, Object*)>("VoΔΔ找子级");
  auto clear_registry = resolve<void (*)()>("ΔΔ清空父子层级GGLIB");
  build_registry(&context);
  Vo* children = children_of(&scene, &root);
  std::printf("children of Root: %zu\n", children != nullptr ? children->size() : 0);
  if (children != nullptr) {
    std::free(children->first);
    std::free(children);
  }
  clear_registry();

  // Text: a wide property name as UTF-8 (the buffer belongs to the caller).
  auto wide_to_utf8 = resolve<char* (*)(const wchar_t*)>("c__WCHAR_Utf8");
  char* name = wide_to_utf8(L"ip属性");
  std::printf("UTF-8 of the property name: %s (%zu bytes)\n", name, std::strlen(name));
  std::free(name);

  dlclose(library);
  return triangles == 2 ? 0 : 1;
}
