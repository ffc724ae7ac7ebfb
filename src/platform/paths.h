#pragma once

#include <string>

namespace tessarin {

// Stored path texts (Filename, SrcDir, TargetDir, ...) keep the backslash form of the
// file formats. A path the program composes from them is native: every backslash
// becomes "/".
std::string ToNativePath(const std::string& stored);

// Joins a directory and a relative path, both in stored form, into a native path
// ("dir" + "/" + "rel").
std::string JoinNativePath(const std::string& dir, const std::string& relative);

// True when a relative name joined to a directory stays inside it: the name is not
// absolute and has no ".." part. Backslashes count as separators.
bool StaysInside(const std::string& name);

// True when the file `path` names, after every symbolic link on its way is followed, lies
// inside the directory `root` (whose own links are followed too); false also when either
// cannot be resolved.
bool ResolvesInside(const std::string& root, const std::string& path);

// The file a path finally names: a symbolic link's target, or the path itself.
std::string ResolveLinks(const std::string& path);

}  // namespace tessarin
