#pragma once

#include <string>

namespace tessarin {

class TypeObj;
class WebObj;

// The name under which an object is installed: its Filename with every occurrence of the
// type's extension (without the dot, ignoring case) replaced by the generated extension,
// or Filename itself when the type has no generated extension. Stored (backslash) form.
std::string InstalledName(const WebObj& obj, const TypeObj& type);

}  // namespace tessarin
