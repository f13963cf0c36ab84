// Linux and macOS: the opener is started as a grandchild (so that no zombie is left in the
// host process) through execvp, with the path as one argument; no shell ever sees the path,
// and a path is never taken for one of the opener's options.
#include "frame/shell.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "frame/settings.h"

namespace clib::shell {
namespace {

// Runs in the grandchild: exec the opener, or report errno through the pipe.
[[noreturn]] void exec_opener(const char* opener, const char* path, int report_fd) {
  char* argv[] = {const_cast<char*>(opener), const_cast<char*>(path), nullptr};
  execvp(opener, argv);
  int error = errno;
  ssize_t ignored = write(report_fd, &error, sizeof error);
  (void)ignored;
  _exit(127);
}

}  // namespace

std::intptr_t open_path(const char* path) {
  struct stat info;
  if (path == nullptr || stat(path, &info) != 0) return kFileNotFound;
  std::string opener = settings::opener();
  // A relative path that begins with '-' would reach the opener as an option.
  std::string argument = path[0] == '-' ? std::string("./") + path : std::string(path);

  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) return kNoAssociation;
  pid_t child = fork();
  if (child < 0) {
    close(report[0]);
    close(report[1]);
    return kNoAssociation;
  }
  if (child == 0) {
    close(report[0]);
    pid_t grandchild = fork();
    if (grandchild == 0) exec_opener(opener.c_str(), argument.c_str(), report[1]);
    _exit(grandchild < 0 ? 1 : 0);
  }
  close(report[1]);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  int exec_error = 0;
  ssize_t got;
  do {
    got = read(report[0], &exec_error, sizeof exec_error);
  } while (got < 0 && errno == EINTR);
  close(report[0]);
  bool started = WIFEXITED(status) && WEXITSTATUS(status) == 0 && got == 0;
  return started ? kOpened : kNoAssociation;
}

}  // namespace clib::shell
