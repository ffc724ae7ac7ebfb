#include "platform/paths.h"

#include <algorithm>

namespace tessarin {

std::string ToNativePath(const std::string& stored) {
  std::string native = stored;
  std::replace(native.begin(), native.end(), '\\', '/');
  return native;
}

std::string JoinNativePath(const std::string& dir, const std::string& relative) {
  return ToNativePath(dir) + "/" + ToNativePath(relative);
}

}  // namespace tessarin
