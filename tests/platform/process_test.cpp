#include "platform/process.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace tessarin {
namespace {

class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tessarin-XXXXXX").string();
    path_ = mkdtemp(pattern.data());
  }
  ~TempDir() { std::filesystem::remove_all(path_); }
  std::string Read(const std::string& name) const {
    std::ifstream in(path_ + "/" + name);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

TEST(RunAndWait, ReturnsTheExitStatusOnceTheProgramHasEnded) {
  EXPECT_EQ(RunAndWait("/bin/sh", {"-c", "sleep 0.2; exit 3"}), 3);
  EXPECT_EQ(RunAndWait("/bin/sh", {"-c", "kill -9 $$"}), 128 + 9);
  EXPECT_EQ(RunAndWait("/no/such/program", {}), -1);
  EXPECT_EQ(RunAndWait("", {}), -1);
  EXPECT_EQ(RunAndWait("/bin/true", {}, "/no/such/dir"), -1);
}

TEST(RunAndWait, PassesEachArgumentWholeAndRunsInTheWorkingDirectory) {
  TempDir dir;
  const std::string script = "printf '%s|' \"$#\" \"$1\" \"$2\" > out.txt";
  EXPECT_EQ(RunAndWait("/bin/sh", {"-c", script, "sh", "a b; touch pwned", "$(touch pwned)"}, dir.Path()), 0);
  EXPECT_EQ(dir.Read("out.txt"), "2|a b; touch pwned|$(touch pwned)|");
  EXPECT_FALSE(std::filesystem::exists(dir.Path() + "/pwned"));
}

}  // namespace
}  // namespace tessarin
