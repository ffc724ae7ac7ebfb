#pragma once

#include <string>

namespace tessarin {

class TypeObj;
class WebObj;

// The name under which an object is installed: the name of the file generation writes,
// its Filename with the extension at the end mapped (GeneratedName). Stored (backslash)
// form.
std::string InstalledName(const WebObj& obj, const TypeObj& type);

}  // namespace tessarin
