#pragma once

#include <string>
#include <vector>

namespace tessarin {

// What a native path names, following symbolic links.
enum class PathKind { Missing, RegularFile, Directory, Other };
PathKind GetPathKind(const std::string& path);

// The names of the regular files directly inside a directory (a symbolic link counts when
// it names one), in byte order. Names that begin with "." are hidden files and are left
// out, as are subdirectories. False, with no names, when the directory cannot be read.
bool ListPlainFiles(const std::string& dir, std::vector<std::string>& names);

}  // namespace tessarin
