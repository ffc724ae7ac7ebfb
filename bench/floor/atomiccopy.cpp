// The least an installation by copy must do for each file, as a plain program: open the
// source, copy it in the kernel and close both files. With "atomic" the copy goes to a
// temporary file beside the target, which is renamed over the target once complete (what
// keeps a cancelled installation from leaving half a file); with "plain" the target is
// written directly. With "sync" the target's file system is flushed once at the end.
//
//   atomiccopy SOURCE-DIR TARGET-DIR plain|atomic [sync]
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace {

enum class Way { Plain, Atomic };

struct Copy {
  Way way = Way::Plain;
  long copied = 0;
};

// The file the bytes go to: the target itself or a temporary beside it.
int OpenWritten(const Copy& copy, const char* dir, const char* to, char (&temporary)[4096]) {
  switch (copy.way) {
    case Way::Atomic:
      snprintf(temporary, sizeof temporary, "%s/.tmp%ld", dir, copy.copied);
      return open(temporary, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    case Way::Plain:
      break;
  }
  return open(to, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
}

int CopyFile(Copy& copy, const char* from, const char* dir, const char* to) {
  char temporary[4096];
  const int in = open(from, O_RDONLY | O_CLOEXEC);
  if (in < 0) return -1;
  const int out = OpenWritten(copy, dir, to, temporary);
  if (out < 0) {
    close(in);
    return -1;
  }
  ssize_t got;
  while ((got = copy_file_range(in, nullptr, out, nullptr, 1 << 30, 0)) > 0) {
  }
  bool failed = got < 0;
  failed = close(out) != 0 || failed;
  close(in);
  if (failed || (copy.way == Way::Atomic && rename(temporary, to) != 0)) return -1;
  ++copy.copied;
  return 0;
}

int CopyTree(Copy& copy, const char* from, const char* to) {
  if (mkdir(to, 0777) != 0) return -1;
  DIR* entries = opendir(from);
  if (entries == nullptr) return -1;
  char source[4096], target[4096];
  int result = 0;
  const struct dirent* entry;
  while (result == 0 && (entry = readdir(entries)) != nullptr) {
    if (strcmp(entry->d_name, ".") == 0 || strcmp(entry->d_name, "..") == 0) continue;
    snprintf(source, sizeof source, "%s/%s", from, entry->d_name);
    snprintf(target, sizeof target, "%s/%s", to, entry->d_name);
    result = entry->d_type == DT_DIR ? CopyTree(copy, source, target) : CopyFile(copy, source, to, target);
  }
  closedir(entries);
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    fprintf(stderr, "usage: atomiccopy SOURCE-DIR TARGET-DIR plain|atomic [sync]\n");
    return 2;
  }
  Copy copy;
  if (std::strcmp(argv[3], "atomic") == 0) copy.way = Way::Atomic;
  if (CopyTree(copy, argv[1], argv[2]) != 0) {
    perror("atomiccopy");
    return 1;
  }
  if (argc > 4) {
    const int dir = open(argv[2], O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0 || syncfs(dir) != 0) return 1;
    close(dir);
  }
  printf("%ld files\n", copy.copied);
  return 0;
}
