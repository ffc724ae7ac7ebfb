#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>

#include "install/tempdir.h"
#include "platform/process.h"

namespace tessarin {
namespace {

using testing_support::ReadFile;
using testing_support::TempDir;
using testing_support::WriteFile;

std::string AdapterPath() {
  const char* bin = std::getenv("TESSARIN_BIN_DIR");
  return std::string(bin ? bin : ".") + "/tessarin-ftp";
}

// Puts a stand-in "ftp" first on PATH that records its arguments and its standard input
// and ends with status 7; PATH is restored afterwards.
class FtpAdapter : public ::testing::Test {
 protected:
  FtpAdapter() {
    const std::string client = dir / "bin/ftp";
    WriteFile(client, "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + (dir / "args") + "'\ncat > '" +
                          (dir / "stdin") + "'\nexit 7\n");
    chmod(client.c_str(), 0755);
    const char* path = std::getenv("PATH");
    savedPath_ = path ? path : "";
    setenv("PATH", ((dir / "bin") + ":" + savedPath_).c_str(), 1);
  }
  ~FtpAdapter() override { setenv("PATH", savedPath_.c_str(), 1); }

  TempDir dir;

 private:
  std::string savedPath_;
};

TEST_F(FtpAdapter, RunsTheClientOnTheScriptAndReturnsItsStatus) {
  const std::string script = "open host\r\nuser a b\r\nbin\r\n";
  WriteFile(dir / "work/ftp.tmp", script);
  EXPECT_EQ(RunAndWait(AdapterPath(), {"-n", "-i", "-v", "-s:ftp.tmp"}, dir / "work"), 7);
  EXPECT_EQ(ReadFile(dir / "args"), "-n\n-i\n-v\n-g\n");
  EXPECT_EQ(ReadFile(dir / "stdin"), "open host\nuser a b\nbin\n");
}

TEST_F(FtpAdapter, ABadCommandLineOrAMissingScriptNeverReachesTheClient) {
  WriteFile(dir / "work/ftp.tmp", "open host\r\n");
  EXPECT_EQ(RunAndWait(AdapterPath(), {"-n", "-s:ftp.tmp", "extra"}, dir / "work"), 2);
  EXPECT_EQ(RunAndWait(AdapterPath(), {"-n", "-i", "-v"}, dir / "work"), 2);
  EXPECT_EQ(RunAndWait(AdapterPath(), {"-s:none.tmp"}, dir / "work"), 1);
  EXPECT_FALSE(std::filesystem::exists(dir / "args"));
}

TEST_F(FtpAdapter, AClientThatCannotBeFoundEndsWith127) {
  WriteFile(dir / "work/ftp.tmp", "open host\r\n");
  setenv("PATH", (dir / "nowhere").c_str(), 1);
  EXPECT_EQ(RunAndWait(AdapterPath(), {"-s:ftp.tmp"}, dir / "work"), 127);
}

}  // namespace
}  // namespace tessarin
