// The library's dynamic symbol table holds exactly the expected exports, listed one name a
// line in tests/abi/exports/*.txt (marker operators by their demangled names).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>

#include "abi/dynamic_symbols.h"
#include "support/temp_dir.h"

namespace clib::test {
namespace {

// Compares the library's exports with the text lists kept beside the tests, in both directions, so
// a dropped export and a stray one both fail. The lists are read into a map from name to listing
// file, and the library's symbols are demangled before they are compared with it. A second test
// holds the same map against the shared canonical list, after cutting marker operators down to
// that list's shorter spelling.
std::vector<std::string> lines_of(const std::string& path) {
  std::vector<std::string> lines;
  std::istringstream in(read_file(path));
  for (std::string line; std::getline(in, line);) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    if (!line.empty()) lines.push_back(line);
  }
  return lines;
}

// Expected name -> the file that lists it.
std::map<std::string, std::string> expected_exports() {
  std::map<std::string, std::string> expected;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::string(CLIB_TEST_SOURCE_DIR) + "/abi/exports")) {
    if (entry.path().extension() != ".txt") continue;
    std::string file = entry.path().filename().string();
    for (const std::string& name : lines_of(entry.path().string())) {
      // emplace keeps the first entry, so it->second still names the file that listed the name
      // earlier. EXPECT is used because ASSERT macros need a function that returns void.
      auto [it, added] = expected.emplace(name, file);
      EXPECT_TRUE(added) << name << " is listed in both " << it->second << " and " << file;
    }
  }
  return expected;
}

// The canonical list writes a marker operator as "卐MATH::operator=", without parameters.
std::string canonical_form(const std::string& name) {
  std::size_t operator_at = name.find("::operator=(");
  // 11 is the length of "::operator=", so the cut falls just before the parenthesis:
  // "卐MATH::operator=(卐MATH const&)" becomes "卐MATH::operator=".
  return operator_at == std::string::npos ? name : name.substr(0, operator_at + 11);
}

TEST(Exports, DynamicSymbolTableHoldsExactlyTheExpectedExports) {
  std::string error;
  auto symbols = defined_dynamic_symbols(CLIB_LIBRARY_PATH, &error);
  ASSERT_TRUE(symbols.has_value()) << error;
  std::set<std::string> exported;
  for (const std::string& symbol : *symbols) exported.insert(demangle(symbol));

  std::map<std::string, std::string> expected = expected_exports();
  // Stops here when the lists gave no names, instead of reporting each export as unexpected.
  ASSERT_FALSE(expected.empty());
  for (const std::string& name : exported)
    EXPECT_TRUE(expected.count(name)) << "exported but not expected: " << name;
  for (const auto& [name, file] : expected)
    EXPECT_TRUE(exported.count(name)) << "expected (" << file << ") but not exported: " << name;
}

TEST(Exports, ExpectedNamesAreSpelledAsInTheCanonicalList) {
  std::string canonical_path = std::string(CLIB_SHARED_DIR) + "/exports.txt";
  if (!std::filesystem::exists(canonical_path))
    GTEST_SKIP() << "canonical export list not available at " << canonical_path;
  std::vector<std::string> lines = lines_of(canonical_path);
  std::set<std::string> canonical(lines.begin(), lines.end());
  for (const auto& [name, file] : expected_exports())
    EXPECT_TRUE(canonical.count(canonical_form(name)))
        << file << " lists a name that is not in the canonical list: " << name;
}

TEST(Exports, DemanglesMarkerOperators) {
  // The 7 counts UTF-8 bytes: three for 卐 and four for MATH.
  EXPECT_EQ(demangle("_ZN7卐MATHaSERKS_"), "卐MATH::operator=(卐MATH const&)");
  EXPECT_EQ(demangle("OPEN_FLODER"), "OPEN_FLODER");
}

}  // namespace
}  // namespace clib::test
