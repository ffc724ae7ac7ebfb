#pragma once

#include <string>

namespace tessarin {

class TypeObj;
class WebObj;

// The name under which an object is installed: its Filename with every occurrence of the
// type's extension (without the dot, ignoring case) replaced by the generated extension,
// or Filename itself when the type has no generated extension. Stored (backslash) form.
std::string InstalledName(const WebObj& obj, const TypeObj& type);

// True when a relative name joined to a directory stays inside it: the name is not
// absolute and has no ".." part. Backslashes count as separators.
bool StaysInside(const std::string& name);

}  // namespace tessarin
