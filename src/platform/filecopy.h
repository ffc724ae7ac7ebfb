#pragma once

#include <string>

namespace tessarin {

// Copies a file's bytes to a destination path, replacing any file there. The bytes go to
// a temporary file in the destination's directory first and are renamed into place only
// when complete, so a failed copy never leaves a half-written destination. False when
// the source cannot be read or the destination cannot be written.
bool CopyFileReplacing(const std::string& from, const std::string& to);

}  // namespace tessarin
