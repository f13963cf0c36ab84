// Linux and macOS: the opener is started as a grandchild (so that no zombie is left in the
// host process) through execvp, with the path as one argument; no shell ever sees the path,
// and a path is never taken for one of the opener's options. The opener starts clean: a
// session of its own (away from the host's terminal and process group), standard input,
// output and error on /dev/null, and none of the host's other descriptors (files, sockets).
#include "frame/shell.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "frame/console.h"
#include "frame/settings.h"

namespace clib::shell {
namespace {

// Closes the descriptors from first to last (inclusive); async-signal-safe.
void close_descriptors(unsigned first, unsigned last) {
  if (first > last) return;
  if (close_range(first, last, 0) == 0) return;
  struct rlimit limit;
  unsigned end = getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY
                     ? static_cast<unsigned>(limit.rlim_cur)
                     : 65536u;
  for (unsigned fd = first; fd <= last && fd < end; ++fd) close(static_cast<int>(fd));
}

// Runs in the grandchild (only async-signal-safe calls): a session of its own, the standard
// descriptors on /dev/null, every other descriptor closed but the report pipe (closed on
// exec); then exec the opener, or report errno through the pipe.
[[noreturn]] void exec_opener(const char* opener, const char* path, int report_fd) {
  setsid();
  if (report_fd < 3) report_fd = fcntl(report_fd, F_DUPFD_CLOEXEC, 3);
  int null_fd = open("/dev/null", O_RDWR);
  if (null_fd >= 0) {
    for (int fd = 0; fd < 3; ++fd)
      if (null_fd != fd) dup2(null_fd, fd);
    if (null_fd > 2) close(null_fd);
  }
  const auto report = static_cast<unsigned>(report_fd);
  close_descriptors(3, report - 1);
  close_descriptors(report + 1, ~0u);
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
  if (got == static_cast<ssize_t>(sizeof exec_error)) {
    console::error("OPEN_FLODER: the opener \"%s\" could not be started (%s); set CLIB_OPENER\n",
                   opener.c_str(), std::strerror(exec_error));
    return kNoAssociation;
  }
  bool started = WIFEXITED(status) && WEXITSTATUS(status) == 0 && got == 0;
  return started ? kOpened : kNoAssociation;
}

}  // namespace clib::shell
