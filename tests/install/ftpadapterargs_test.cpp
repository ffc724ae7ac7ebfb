#include <gtest/gtest.h>

#include "ftp/ftpadapter.h"

namespace tessarin {
namespace {

TEST(FtpAdapterArgs, InstallationsCommandLineBecomesTheClientsOptionsAndScript) {
  const FtpAdapterCall call = ParseFtpAdapterArgs({"-n", "-i", "-v", "-s:ftp.tmp"});
  EXPECT_EQ(call.error, "");
  EXPECT_EQ(call.script, "ftp.tmp");
  EXPECT_EQ(call.clientArgs, (std::vector<std::string>{"-n", "-i", "-v", "-g"}));

  const FtpAdapterCall scriptOnly = ParseFtpAdapterArgs({"-s:/tmp/dir/my script"});
  EXPECT_EQ(scriptOnly.error, "");
  EXPECT_EQ(scriptOnly.script, "/tmp/dir/my script");
  EXPECT_EQ(scriptOnly.clientArgs, (std::vector<std::string>{"-g"}));
}

TEST(FtpAdapterArgs, AnythingElseIsRefused) {
  const std::vector<std::vector<std::string>> refused = {
      {},
      {"-n", "-i", "-v"},
      {"-s:"},
      {"-s:a", "-s:b"},
      {"-s:ftp.tmp", "host"},
      {"-s:ftp.tmp", "-d"},
      {"-s", "ftp.tmp"},
  };
  for (const auto& args : refused) {
    const FtpAdapterCall call = ParseFtpAdapterArgs(args);
    EXPECT_NE(call.error, "") << ::testing::PrintToString(args);
  }
}

TEST(FtpAdapterScript, CrLfLineEndsBecomeLfAndEveryOtherByteStays) {
  EXPECT_EQ(ScriptForClient("open host\r\nuser a b\r\n"), "open host\nuser a b\n");
  EXPECT_EQ(ScriptForClient("bin\nput a\rb c\r"), "bin\nput a\rb c\r");
  EXPECT_EQ(ScriptForClient("\r\r\n"), "\r\n");
  EXPECT_EQ(ScriptForClient(""), "");
}

}  // namespace
}  // namespace tessarin
