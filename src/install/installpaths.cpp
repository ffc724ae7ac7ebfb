#include "install/installpaths.h"

#include "model/generatedname.h"
#include "model/typeobj.h"
#include "model/webobj.h"
#include "platform/paths.h"

namespace tessarin {

std::string InstalledName(const WebObj& obj, const TypeObj& type) {
  return GeneratedName(obj.Filename, type);
}

bool StaysInside(const std::string& name) {
  const std::string native = ToNativePath(name);
  if (!native.empty() && native.front() == '/') return false;
  std::size_t start = 0;
  while (start <= native.size()) {
    std::size_t end = native.find('/', start);
    if (end == std::string::npos) end = native.size();
    if (native.compare(start, end - start, "..") == 0) return false;
    start = end + 1;
  }
  return true;
}

}  // namespace tessarin
