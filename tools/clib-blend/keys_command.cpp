// clib-blend FILE keys OBJECT: shape-key positions through both readers of the library.
#include <cstdio>
#include <cstring>
#include <vector>

#include "exports.h"
#include "session.h"

namespace clib::tool {
namespace {

struct Positions {
  std::vector<float> by_array;    // Δ根据SKξ返回网点coLIB
  std::vector<float> by_address;  // ΔΔ根据点ξ返回网点coL
};

// Reads one key's positions in two ways, each into its own buffer of three floats per vertex, so
// the caller can compare them.
Positions read_both(Session& session, Object* object, int key, int vertices) {
  auto into_array = session.library().require<KeyPositionsFn>(kKeyPositions);
  auto through_addresses = session.library().require<KeyPositionAddressesFn>(kKeyPositionAddresses);
  Positions p{std::vector<float>(std::size_t(vertices) * 3),
              std::vector<float>(std::size_t(vertices) * 3)};
  std::vector<float*> addresses(vertices);
  // One reader takes a pointer per vertex instead of one array. Pointing them into by_address
  // gives both results the same layout: vertex 2 starts at float 6 in each.
  for (int v = 0; v < vertices; ++v) addresses[v] = &p.by_address[3 * std::size_t(v)];
  ConsoleSilence silence(session.options().quiet);
  into_array(object, key, reinterpret_cast<float(*)[3]>(p.by_array.data()));
  through_addresses(object, key, addresses.data());
  return p;
}

std::string key_label(const Mesh& mesh, int key) {
  if (key == -1) return "mesh vertices";
  const KeyBlock* block = nullptr;
  if (mesh.key != nullptr) {
    // Key -2 is the reference key, and a key from 0 up counts along the block list, so key 2
    // follows next twice. Running off the end leaves null, which gets the label below.
    block = key == -2 ? mesh.key->refkey : static_cast<const KeyBlock*>(mesh.key->block.first);
    for (int i = 0; key >= 0 && block != nullptr && i < key; ++i) block = block->next;
  }
  if (block == nullptr) return "no key block (mesh vertices)";
  return std::string("\"") + block->name + "\"";
}

}  // namespace

// Prints the mean position for each key and returns 1 if the two readers differ on any of them. A
// key given in the options is the only one read; otherwise a mesh with two key blocks is read for
// -1, -2, 0 and 1.
int run_keys(Session& session) {
  const Options& options = session.options();
  if (options.operands.size() != 1) throw UsageError("keys takes one mesh object");
  const std::string& name = options.operands[0];
  Object* object = session.mesh_object(name);
  const Mesh& mesh = *static_cast<const Mesh*>(object->data);
  std::vector<int> keys;
  if (options.key) {
    keys.push_back(*options.key);
  } else {
    keys.push_back(-1);
    if (mesh.key != nullptr) {
      keys.push_back(-2);
      for (int i = 0; i < mesh.key->totkey; ++i) keys.push_back(i);
    }
  }
  std::printf("%s: %d vertices, %d shape keys\n", name.c_str(), mesh.totvert,
              mesh.key == nullptr ? 0 : mesh.key->totkey);
  int status = 0;
  for (int key : keys) {
    Positions p = read_both(session, object, key, mesh.totvert);
    // Compares bytes without any tolerance, so even 0 and -0 count as a difference.
    bool agree = std::memcmp(p.by_array.data(), p.by_address.data(), p.by_array.size() * 4) == 0;
    double sum[3] = {0, 0, 0};
    for (std::size_t i = 0; i < p.by_array.size(); ++i) sum[i % 3] += p.by_array[i];
    // A mesh without vertices divides by 1 and prints a zero mean.
    int n = mesh.totvert > 0 ? mesh.totvert : 1;
    std::printf("key %d %s: mean position %.6g %.6g %.6g, the two readers %s\n", key,
                key_label(mesh, key).c_str(), sum[0] / n, sum[1] / n, sum[2] / n,
                agree ? "agree" : "DIFFER");
    if (!agree) status = 1;
    if (options.key)
      for (int v = 0; v < mesh.totvert; ++v)
        std::printf("vertex %d %.6g %.6g %.6g\n", v, p.by_array[3 * std::size_t(v)],
                    p.by_array[3 * std::size_t(v) + 1], p.by_array[3 * std::size_t(v) + 2]);
  }
  return status;
}

}  // namespace clib::tool
