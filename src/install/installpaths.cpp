/*
 * Works out an object's installed name from its type's extensions.
 */
#include "install/installpaths.h"

#include "model/textutil.h"
#include "model/typeobj.h"
#include "model/webobj.h"

namespace tessarin {

std::string InstalledName(const WebObj& obj, const TypeObj& type) {
  if (type.GenerateExt.empty()) return obj.Filename;
  std::string extension = type.Extension;
  if (!extension.empty() && extension.front() == '.') extension.erase(0, 1);
  // With ".src" and "html", "page.src" becomes "page.html".
  return ReplacePattern(obj.Filename, extension, type.GenerateExt);
}

}  // namespace tessarin
