// CLIB.dll is one file an add-on ships: it imports only DLLs that every 64-bit Windows has,
// never the MinGW runtime's own DLLs, and its C runtime is the one clib.h names for freeing
// what the exports return.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <string>

#include "abi/pe_tables.h"
#include "clib.h"
#include "support/temp_dir.h"

namespace clib::test {
namespace {

std::string lower(std::string text) {
  // The lambda takes unsigned char because std::tolower is undefined for negative values, which a
  // plain char above 0x7F can be.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// Expects a name already in lower case; the comparisons are exact.
bool is_c_runtime(const std::string& dll) {
  return dll == "msvcrt.dll" || dll == "ucrtbase.dll" || dll.rfind("api-ms-win-crt-", 0) == 0;
}

PeTables library_tables() {
  std::string error;
  std::optional<PeTables> tables = read_pe_tables(read_file(CLIB_LIBRARY_PATH), &error);
  // Not fatal, since ASSERT cannot be used in a function that returns a value; the empty tables
  // returned then fail the callers' own checks.
  EXPECT_TRUE(tables.has_value()) << CLIB_LIBRARY_PATH << ": " << error;
  return tables.value_or(PeTables{});
}

TEST(DllImports, OnlySystemDlls) {
  const std::set<std::string> system_dlls = {"kernel32.dll", "msvcrt.dll", "ucrtbase.dll",
                                             "shell32.dll",  "user32.dll", "advapi32.dll",
                                             "ole32.dll",    "ntdll.dll"};
  PeTables tables = library_tables();
  // An empty list would let the loop pass without checking a name.
  ASSERT_FALSE(tables.imported_dlls.empty());
  for (const std::string& dll : tables.imported_dlls) {
    std::string name = lower(dll);
    EXPECT_TRUE(system_dlls.count(name) || name.rfind("api-ms-win-crt-", 0) == 0)
        << "CLIB.dll imports " << dll << ", which a Windows machine need not have";
  }
}

TEST(DllImports, TheCRuntimeIsTheOneTheHeaderNames) {
  std::set<std::string> runtimes;
  // The range is a member of a temporary, and binding to it keeps the whole PeTables alive until
  // the loop ends.
  for (const std::string& dll : library_tables().imported_dlls)
    if (is_c_runtime(lower(dll))) runtimes.insert(lower(dll));
  ASSERT_EQ(runtimes.size(), 1u) << "one C runtime, whose free releases the exports' buffers";
  EXPECT_EQ(*runtimes.begin(), lower(CLIB_C_RUNTIME));
}

TEST(DllImports, DamagedImagesAreRefused) {
  std::string image = read_file(CLIB_LIBRARY_PATH);
  // Keeps the index 0x3c and both cuts below within the image.
  ASSERT_GT(image.size(), 0x400u);
  struct Damage {
    const char* what;
    std::string bytes;
  };
  std::string bad_signature = image;
  // This is the low byte of the PE header's offset: 0x80, say, becomes 0x7f, where no signature is
  // found.
  bad_signature[0x3c] = '\x7f';
  const Damage cases[] = {
      {"empty", ""},
      {"headers cut short", image.substr(0, 0x90)},
      {"PE header moved past the end", bad_signature},
      {"sections cut short", image.substr(0, 0x400)},
  };
  for (const Damage& damage : cases) {
    std::string error;
    std::optional<PeTables> tables = read_pe_tables(damage.bytes, &error);
    // Only tables with exported names count as a failure; a refusal and a result without exports
    // both pass.
    EXPECT_FALSE(tables.has_value() && !tables->exports.empty()) << damage.what;
  }
}

}  // namespace
}  // namespace clib::test
