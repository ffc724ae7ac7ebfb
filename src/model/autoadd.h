#pragma once

#include <string>
#include <vector>

#include "model/appstate.h"
#include "model/webobj.h"

namespace tessarin {

// One object that AutoAdd made.
struct AutoAddedObj {
  std::string RefName;
  std::string Filename;
};

// The automatic reference name of a file: every "." becomes "_", then "_ref" follows.
std::string AutoRefName(const std::string& fileName);

// Makes a child object of `folderObj` for every regular file directly inside SrcDir +
// `Folder` whose extension belongs to a type, in byte order of the names; hidden files
// (names beginning with ".") are left out. A taken automatic name is replaced through
// AskNewRef; a file whose name the user gives none for, or whose name holds a double
// quote or a line break (the site file cannot keep them), or that a symbolic link leads to
// outside SrcDir (reported), is skipped. A folder path that
// is not a directory is reported. Returns the objects made, in order.
std::vector<AutoAddedObj> AutoAdd(AppState& state, WebObj& folderObj, const std::string& Folder);

}  // namespace tessarin
