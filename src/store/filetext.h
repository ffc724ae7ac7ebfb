#pragma once

#include <string>
#include <string_view>

namespace tessarin {

// Reads a whole file; false when it cannot be opened or read.
bool ReadWholeFile(const std::string& path, std::string& contents);

// Writes a whole file so that a failure never loses the old one: the bytes go to a
// temporary file in the same directory, are flushed to the disk, and the temporary file
// is renamed over the target only when complete. A symbolic link is followed, so the file
// it names is replaced and the link kept. A new file gets the usual permissions, a
// replaced one keeps its own. Returns 0, or the errno of the step that failed; the
// temporary file is removed on failure.
int WriteWholeFile(const std::string& path, std::string_view contents);

}  // namespace tessarin
