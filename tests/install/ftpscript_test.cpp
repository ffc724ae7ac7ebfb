/*
 * Writes a script and reads it back through its open descriptor while no directory names it, then
 * runs the sweep over a folder of lookalikes and compares what is left.
 */
#include "install/ftpscript.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "support/tempdir.h"
#include "support/treefiles.h"

namespace tessarin {
namespace {

using testing_support::ListTree;
using testing_support::ReadFile;
using testing_support::TempDir;
using testing_support::WriteFile;

// Opening the /proc path opens the file anew, so reading starts at the first byte wherever the
// script's own descriptor stands.
std::string ThroughDescriptor(int fd) { return ReadFile("/proc/self/fd/" + std::to_string(fd)); }

TEST(FtpScript, LinesEndWithCrLfAndLieInNoFile) {
  TempDir dir;
  std::filesystem::create_directories(dir.Path("tmp"));
  // Set before Create, so that anything it left under TMPDIR would show in the ListTree check.
  setenv("TMPDIR", dir.Path("tmp").c_str(), 1);
  {
    auto script = FtpScript::Create();
    ASSERT_NE(script, nullptr);
    script->WriteLine("open host");
    script->WriteLine("user web \"secret\"");
    ASSERT_TRUE(script->Close());
    EXPECT_EQ(ThroughDescriptor(script->Fd()), "open host\r\nuser web \"secret\"\r\n");
    EXPECT_GT(script->Fd(), FtpScript::kProgramFd);
    EXPECT_GT(script->ErrorFd(), FtpScript::kProgramFd);
    EXPECT_EQ(ListTree(dir.Path("tmp")), "");
    struct stat info {};
    ASSERT_EQ(fstat(script->Fd(), &info), 0);
    // With a link count of 0 the kernel frees the file once its last descriptor closes, even after
    // a crash.
    EXPECT_EQ(info.st_nlink, 0u) << "the script has no name in any directory";
  }
  unsetenv("TMPDIR");
}

// Earlier versions kept the script in a private folder that a crash left behind.
TEST(FtpScript, OldScriptFoldersOfThisUserAreSweptAndNothingElse) {
  TempDir dir;
  const std::string tmp = dir.Path("tmp");
  // The swept names have six characters after the prefix, as in a1B2c3; "long-name" and "x" differ
  // in length and stay.
  WriteFile(tmp + "/tessarin-ftp-a1B2c3/ftp.tmp", "user web secret\r\n");
  WriteFile(tmp + "/tessarin-ftp-Zz9yY8/ftp.err", "");
  WriteFile(tmp + "/tessarin-ftp-long-name/keep", "");
  WriteFile(tmp + "/tessarin-ftp-x/keep", "");
  WriteFile(tmp + "/tessarin-ftp-plain1", "a file of that name stays");
  WriteFile(dir.Path("elsewhere/keep"), "");
  // This name has six characters too, so only being a link spares it; a sweep that followed it
  // would delete elsewhere/keep.
  std::filesystem::create_directory_symlink(dir.Path("elsewhere"), tmp + "/tessarin-ftp-link01");
  // Another user's folder: only root can make one here.
  const bool other = geteuid() == 0;
  if (other) {
    WriteFile(tmp + "/tessarin-ftp-other1/keep", "");
    ASSERT_EQ(chown((tmp + "/tessarin-ftp-other1").c_str(), 65534, 65534), 0);
  }

  SweepOldScriptFolders(tmp);

  EXPECT_TRUE(std::filesystem::is_symlink(tmp + "/tessarin-ftp-link01"));
  std::filesystem::remove(tmp + "/tessarin-ftp-link01");

  EXPECT_EQ(ListTree(tmp), std::string("tessarin-ftp-long-name/\ntessarin-ftp-long-name/keep\n") +
                               (other ? "tessarin-ftp-other1/\ntessarin-ftp-other1/keep\n" : "") +
                               "tessarin-ftp-plain1\ntessarin-ftp-x/\ntessarin-ftp-x/keep\n");
  EXPECT_EQ(ListTree(dir.Path("elsewhere")), "keep\n");
}

}  // namespace
}  // namespace tessarin
