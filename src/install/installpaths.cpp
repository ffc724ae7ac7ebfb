#include "install/installpaths.h"

#include "model/generatedname.h"
#include "model/typeobj.h"
#include "model/webobj.h"

namespace tessarin {

std::string InstalledName(const WebObj& obj, const TypeObj& type) {
  return GeneratedName(obj.Filename, type);
}

}  // namespace tessarin
