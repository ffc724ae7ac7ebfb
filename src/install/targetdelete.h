#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "install/installresults.h"

namespace tessarin {

// How many files one run may delete at the target unless told otherwise.
inline constexpr std::size_t kDefaultMaxDelete = 50;

// Why deleting `toDelete` of the `onServer` files at the target is refused, with how to
// confirm; empty when it may go ahead. Without an explicit limit at most kDefaultMaxDelete
// files, and no more than a quarter of the files there, may go; an explicit limit replaces both.
std::string DeleteRefusal(std::size_t toDelete, std::size_t onServer, std::optional<std::size_t> maxDelete);

// Deletes the listed files beneath a copy target, then the folders the deletions left empty,
// deepest first; never the target itself, never a name that is not a plain relative one,
// never anything but a regular file that lies inside the target with every link on its way
// followed, and never a folder the site installs (`siteFolders`, "/" between the parts). One
// result per file.
std::vector<FileResult> DeleteBeneathCopyTarget(const std::string& targetDir,
                                                const std::vector<std::string>& names,
                                                const std::unordered_set<std::string>& siteFolders);

}  // namespace tessarin
