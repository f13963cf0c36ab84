// Loading and unloading libCLIB.so without calling anything prints nothing and creates no
// file, even with the debug log configured. The library is loaded in a child process, whose
// output is all the library's.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "support/temp_dir.h"

namespace clib::test {
namespace {

TEST(LoadUnload, PrintsNothingAndCreatesNoFile) {
  TempDir dir;
  int output[2];
  ASSERT_EQ(pipe(output), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    dup2(output[1], STDOUT_FILENO);
    dup2(output[1], STDERR_FILENO);
    close(output[0]);
    close(output[1]);
    if (chdir(dir.path().c_str()) != 0) _exit(3);
    setenv("CLIB_DEBUG_LOG", dir.file("debug_CLIB.txt").c_str(), 1);
    void* library = dlopen(CLIB_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) _exit(4);
    if (dlclose(library) != 0) _exit(5);
    _exit(0);
  }
  close(output[1]);
  std::string printed;
  char buffer[256];
  for (ssize_t got; (got = read(output[0], buffer, sizeof buffer)) != 0;) {
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) break;
    printed.append(buffer, static_cast<std::size_t>(got));
  }
  close(output[0]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "3 chdir, 4 dlopen, 5 dlclose failed";
  EXPECT_EQ(printed, "");
  EXPECT_TRUE(dir.entries().empty());
}

}  // namespace
}  // namespace clib::test
