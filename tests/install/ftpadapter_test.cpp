#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>

#include "install/treefiles.h"
#include "platform/process.h"
#include "store/tempdir.h"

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
    const std::string client = dir.Path("bin/ftp");
    WriteFile(client, "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + (dir.Path("args")) + "'\ncat > '" +
                          (dir.Path("stdin")) + "'\nexit 7\n");
    chmod(client.c_str(), 0755);
    const char* path = std::getenv("PATH");
    savedPath_ = path ? path : "";
    setenv("PATH", ((dir.Path("bin")) + ":" + savedPath_).c_str(), 1);
  }
  ~FtpAdapter() override { setenv("PATH", savedPath_.c_str(), 1); }

  TempDir dir;

 private:
  std::string savedPath_;
};

TEST_F(FtpAdapter, RunsTheClientOnTheScriptAndReturnsItsStatus) {
  const std::string script = "open host\r\nuser a b\r\nbin\r\n";
  WriteFile(dir.Path("work/ftp.tmp"), script);
  EXPECT_EQ(RunAndWait(AdapterPath(), {"-n", "-i", "-v", "-s:ftp.tmp"}, dir.Path("work")), 7);
  EXPECT_EQ(ReadFile(dir.Path("args")), "-n\n-i\n-v\n-g\n");
  EXPECT_EQ(ReadFile(dir.Path("stdin")), "open host\nuser a b\nbin\n");
}

TEST_F(FtpAdapter, ABadCommandLineOrAMissingScriptNeverReachesTheClient) {
  WriteFile(dir.Path("work/ftp.tmp"), "open host\r\n");
  EXPECT_EQ(RunAndWait(AdapterPath(), {"-n", "-s:ftp.tmp", "extra"}, dir.Path("work")), 2);
  EXPECT_EQ(RunAndWait(AdapterPath(), {"-n", "-i", "-v"}, dir.Path("work")), 2);
  EXPECT_EQ(RunAndWait(AdapterPath(), {"-s:none.tmp"}, dir.Path("work")), 1);
  EXPECT_FALSE(std::filesystem::exists(dir.Path("args")));
}

TEST_F(FtpAdapter, AClientThatCannotBeFoundEndsWith127) {
  WriteFile(dir.Path("work/ftp.tmp"), "open host\r\nuser a b\r\n");
  setenv("PATH", (dir.Path("nowhere")).c_str(), 1);
  EXPECT_EQ(RunAndWait(AdapterPath(), {"-s:ftp.tmp"}, dir.Path("work")), 127);
}

}  // namespace
}  // namespace tessarin
