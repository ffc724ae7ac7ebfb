#pragma once

#include <string>

namespace tessarin {

// Reads a whole file as bytes. False when it cannot be opened or read (a directory cannot
// be read); `contents` then holds what was read before the failure, empty when nothing was.
bool ReadWholeFile(const std::string& path, std::string& contents);

}  // namespace tessarin
