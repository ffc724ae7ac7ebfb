/*
 * Turns stored backslash paths into native ones and checks containment in two ways: by the text
 * alone, which needs no existing file, and by resolving links on disk, which does.
 */
#include "platform/paths.h"

#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string_view>

namespace tessarin {

std::string ToNativePath(const std::string& stored) {
  std::string native = stored;
  std::replace(native.begin(), native.end(), '\\', '/');
  return native;
}

std::string JoinNativePath(const std::string& dir, const std::string& relative) {
  return ToNativePath(dir) + "/" + ToNativePath(relative);
}

bool StaysInside(const std::string& name) {
  const std::string native = ToNativePath(name);
  if (!native.empty() && native.front() == '/') return false;
  std::size_t start = 0;
  // Whole parts are compared: in "a\..\b" the part from 2 to 4 is "..", so the name is refused,
  // while "..b" passes.
  while (start <= native.size()) {
    std::size_t end = native.find('/', start);
    if (end == std::string::npos) end = native.size();
    if (native.compare(start, end - start, "..") == 0) return false;
    start = end + 1;
  }
  return true;
}

bool ResolvesInside(const std::string& root, const std::string& path) {
  char resolvedRoot[PATH_MAX];
  char resolved[PATH_MAX];
  if (realpath(root.empty() ? "." : root.c_str(), resolvedRoot) == nullptr ||
      realpath(path.c_str(), resolved) == nullptr) {
    return false;
  }
  const std::string_view inside(resolvedRoot);
  const std::string_view file(resolved);
  if (inside == "/") return true;
  // The slash check keeps "/srv/site2" out of "/srv/site"; the root itself does not count as
  // inside.
  return file.size() > inside.size() && file.compare(0, inside.size(), inside) == 0 &&
         file[inside.size()] == '/';
}

// Only a link in the last part leads to resolving; a dangling link comes back unchanged.
std::string ResolveLinks(const std::string& path) {
  struct stat info {};
  if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
  char resolved[PATH_MAX];
  return realpath(path.c_str(), resolved) != nullptr ? std::string(resolved) : path;
}

}  // namespace tessarin
