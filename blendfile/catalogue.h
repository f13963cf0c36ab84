// The struct catalogue a .blend file carries in its DNA1 block: field names, type names, type
// lengths, and every struct as a list of (type, name) fields. Parsing works out each field's
// offset and size and checks them against the catalogued struct length.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "blendfile/bytes.h"

namespace clib::blendfile {

struct Field {
  std::string type;         // "float", "MVert", ...
  std::string declaration;  // as catalogued: "*next", "co[3]", "(*progress)()"
  std::string name;         // bare name: "next", "co", "progress"
  bool pointer = false;
  std::size_t count = 1;    // array elements (1 when not an array)
  std::size_t element = 0;  // bytes per element
  std::size_t offset = 0;
  std::size_t size = 0;  // element * count
};

struct Struct {
  std::string name;
  std::size_t size = 0;
  std::vector<Field> fields;
  const Field* field(std::string_view bare_name) const;
};

class Catalogue {
 public:
  // Parses the DNA1 block's bytes; throws Error naming what is missing or inconsistent.
  static Catalogue parse(Bytes dna, std::size_t pointer_size);

  const std::vector<std::string>& names() const { return names_; }
  const std::vector<std::string>& types() const { return types_; }
  const std::vector<std::size_t>& lengths() const { return lengths_; }
  const std::vector<Struct>& structs() const { return structs_; }
  const Struct* find(std::string_view name) const;

 private:
  std::vector<std::string> names_;
  std::vector<std::string> types_;
  std::vector<std::size_t> lengths_;
  std::vector<Struct> structs_;
  std::unordered_map<std::string, std::size_t> by_name_;
};

}  // namespace clib::blendfile
