#pragma once

#include <filesystem>
#include <string>

#include "store/tempdir.h"

namespace tessarin::testing_support {

// A test's temporary directory, with its files named relative to it.
class ScratchDir : public TempDir {
 public:
  std::string PathOf(const std::string& relative) const { return TempDir::Path(relative); }
  std::string Read(const std::string& relative) const { return TempDir::Read(PathOf(relative)); }
  bool Exists(const std::string& relative) const { return std::filesystem::exists(PathOf(relative)); }
};

}  // namespace tessarin::testing_support
