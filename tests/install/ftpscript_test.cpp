/*
 * Checks the script file on disk: FtpScript creates it in a new directory open to the owner only,
 * ends its lines with CRLF and deletes file and directory on Remove or destruction.
 */
#include "install/ftpscript.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "support/treefiles.h"

namespace tessarin {
namespace {

using testing_support::ReadFile;

// The mask drops the file type bits and keeps the permissions. If stat fails, the test is marked
// as failed and the zeroed structure gives mode 0.
mode_t ModeOf(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
  return info.st_mode & 07777;
}

TEST(FtpScript, LivesInAPrivateDirectoryAndIsReadableByTheUserOnly) {
  auto script = FtpScript::Create();
  ASSERT_NE(script, nullptr);
  EXPECT_EQ(script->Path(), script->Dir() + "/ftp.tmp");
  EXPECT_EQ(ModeOf(script->Dir()), 0700u);
  EXPECT_EQ(ModeOf(script->Path()), 0600u);

  auto other = FtpScript::Create();
  ASSERT_NE(other, nullptr);
  // Two scripts alive at once must not share a directory, since both files are called ftp.tmp.
  EXPECT_NE(other->Dir(), script->Dir());
}

TEST(FtpScript, LinesEndWithCrLf) {
  auto script = FtpScript::Create();
  ASSERT_NE(script, nullptr);
  script->WriteLine("open host");
  script->WriteLine("bin");
  // The script is closed before it is read, so that no line is still waiting in a buffer.
  ASSERT_TRUE(script->Close());
  EXPECT_EQ(ReadFile(script->Path()), "open host\r\nbin\r\n");
}

TEST(FtpScript, ScriptAndDirectoryGoWhenRemovedOrDestroyed) {
  std::string dir;
  {
    auto script = FtpScript::Create();
    ASSERT_NE(script, nullptr);
    dir = script->Dir();
    script->WriteLine("user a b");
    // Anything the FTP program left in its working directory goes too.
    testing_support::WriteFile(dir + "/fetched.htm", "x");
  }
  EXPECT_FALSE(std::filesystem::exists(dir));

  auto script = FtpScript::Create();
  ASSERT_NE(script, nullptr);
  dir = script->Dir();
  EXPECT_TRUE(script->Remove());
  EXPECT_FALSE(std::filesystem::exists(dir));
  // Removing again succeeds, so an explicit Remove can be followed by another one.
  EXPECT_TRUE(script->Remove());
}

}  // namespace
}  // namespace tessarin
