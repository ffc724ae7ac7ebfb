#pragma once

#include <string>

namespace tessarin {

class TypeObj;

// The name (or path) of a source file's generated file: the type's extension at the end,
// "." + Extension in any letter case, becomes "." + GenerateExt. Generation writes this
// file, preview opens it and installation brings it to the target. The name stays as it
// is when the type has no GenerateExt or no Extension, or when it does not end with the
// extension; an extension text elsewhere in the name is never touched.
std::string GeneratedName(const std::string& name, const TypeObj& type);

}  // namespace tessarin
