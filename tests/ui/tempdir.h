/*
 * Gives a test its own directory on disk and builds paths inside it as strings.
 */
#pragma once

#include <filesystem>
#include <random>
#include <string>

namespace tessarin::testing_support {

// A fresh directory for one test, removed with everything in it at the end.
class TempDir {
 public:
  TempDir() {
    // Two random numbers in the name keep test programs running at once apart.
    std::random_device seed;
    path_ = std::filesystem::temp_directory_path() /
            ("tessarin-ui-" + std::to_string(seed()) + std::to_string(seed()));
    std::filesystem::create_directories(path_);
  }
  ~TempDir() {
    // With an error code remove_all reports failure without throwing, which a destructor must not
    // do.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  // A copy would delete the directory under its owner.
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  // Only joins the path; Make also creates the directory.
  std::string operator/(const std::string& name) const { return (path_ / name).string(); }
  std::string Make(const std::string& name) const {
    std::filesystem::create_directories(path_ / name);
    return (path_ / name).string();
  }

 private:
  std::filesystem::path path_;
};

}  // namespace tessarin::testing_support
