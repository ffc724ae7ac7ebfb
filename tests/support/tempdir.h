#pragma once

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/treefiles.h"

namespace tessarin::testing_support {

// A fresh directory for one test, removed with everything in it when the test ends. Names
// given to it are relative to it and may hold "/".
class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tessarin-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a temporary directory");
    path_ = pattern;
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  std::string Path(const std::string& name = "") const {
    return name.empty() ? path_.string() : (path_ / name).string();
  }

  // Writes a file (making its folders) and returns its path.
  std::string Write(const std::string& name, const std::string& contents) const {
    const std::string path = Path(name);
    WriteFile(path, contents);
    return path;
  }

  // Sets a file's modification time, keeping its bytes: a test whose clock is fixed makes a
  // source older than the generation it stands for.
  void SetModified(const std::string& name, std::time_t when) const {
    const struct timespec times[2] = {{when, 0}, {when, 0}};
    if (utimensat(AT_FDCWD, Path(name).c_str(), times, 0) != 0)
      throw std::runtime_error("cannot set the time of " + name);
  }

  // Makes a folder and returns its path.
  std::string MakeDir(const std::string& name) const {
    std::filesystem::create_directories(path_ / name);
    return Path(name);
  }

  bool Exists(const std::string& name) const { return std::filesystem::exists(path_ / name); }

  // The whole contents of a file, by path; empty when it cannot be read.
  static std::string Read(const std::string& path) { return ReadFile(path); }

  // Names of the entries in the directory, for checking that no temporary file stayed.
  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path_))
      names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }

 private:
  std::filesystem::path path_;
};

}  // namespace tessarin::testing_support
