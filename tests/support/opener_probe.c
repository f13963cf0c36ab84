/* A stand-in for the desktop's opener: records the descriptors it was started with (number
   and target), its session and process group, then the path it was given, in the file
   named by CLIB_PROBE_RECORD (written whole, then renamed into place). */
#include <dirent.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

int main(int argc, char** argv) {
  const char* record = getenv("CLIB_PROBE_RECORD");
  if (record == NULL) return 1;
  char text[8192];
  size_t used = 0;
  DIR* fds = opendir("/proc/self/fd");
  if (fds == NULL) return 1;
  int own = dirfd(fds);
  struct dirent* entry;
  while ((entry = readdir(fds)) != NULL) {
    if (entry->d_name[0] == '.' || atoi(entry->d_name) == own) continue;
    char link[300], target[512];
    snprintf(link, sizeof link, "/proc/self/fd/%s", entry->d_name);
    ssize_t n = readlink(link, target, sizeof target - 1);
    target[n > 0 ? n : 0] = '\0';
    used += (size_t)snprintf(text + used, sizeof text - used, "fd %s %s\n", entry->d_name, target);
  }
  closedir(fds);
  used += (size_t)snprintf(text + used, sizeof text - used, "pid %d sid %d pgid %d\npath %s\n",
                           (int)getpid(), (int)getsid(0), (int)getpgid(0), argc > 1 ? argv[1] : "");
  char partial[4096];
  snprintf(partial, sizeof partial, "%s.tmp", record);
  FILE* file = fopen(partial, "w");
  if (file == NULL) return 1;
  fwrite(text, 1, used, file);
  fclose(file);
  return rename(partial, record) == 0 ? 0 : 1;
}
