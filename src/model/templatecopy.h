#pragma once

#include <string>

#include "model/appstate.h"

namespace tessarin {

// The type name that marks directory objects.
inline constexpr const char* kFolderTypeName = "Folder";

// The open-file filter that offers a type's own files first, under the type's name, then
// all files, GIF files and HTS files.
std::string TypeFileFilter(const std::string& typeName, const std::string& extension);

// Gives an object its missing file: the user picks an existing file or template, which is
// copied to SrcDir + target. Nothing for a folder object or when no file is chosen; a
// failed copy is reported. `target` is the object's Filename, `typeName` its type.
void CopyTemplate(AppState& state, const std::string& target, const std::string& typeName);

// The copy step of CopyTemplate for a file already chosen: copies it to SrcDir + target and
// reports a failure, also for a target that would lead out of SrcDir. True when the copy
// is in place.
bool CopyTemplateFrom(AppState& state, const std::string& chosen, const std::string& target);

}  // namespace tessarin
