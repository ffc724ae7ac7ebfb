#pragma once

#include <string>

namespace tessarin {

// Copies a file's bytes to the file `relative` (native) below the directory `root`,
// replacing any file there. The directories on the way are opened without following a
// link, and a link at the destination is replaced, not written through, so the copy never
// lands outside the root. The bytes go to a temporary file beside the destination first
// and are renamed into place only when complete, so a failed copy never leaves a
// half-written destination. False when the source is not a regular file that can be read,
// or the destination cannot be written there.
bool CopyFileBeneath(const std::string& from, const std::string& root, const std::string& relative);

// Makes the directory `relative` below `root` (opened as above) unless a directory is
// there already; false when something else is there or it cannot be made.
bool MakeDirBeneath(const std::string& root, const std::string& relative);

}  // namespace tessarin
