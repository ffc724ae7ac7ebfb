#pragma once

#include <string>

namespace tessarin {

class TypeObj;
class WebObj;

// The name under which an object is installed: the name of the file generation writes,
// its Filename with the extension at the end mapped (GeneratedName). Stored (backslash)
// form.
std::string InstalledName(const WebObj& obj, const TypeObj& type);

// True when a relative name joined to a directory stays inside it: the name is not
// absolute and has no ".." part. Backslashes count as separators.
bool StaysInside(const std::string& name);

}  // namespace tessarin
