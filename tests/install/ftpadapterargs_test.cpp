/*
 * Checks how the adapter's command line is parsed: one -s: script is required, -v and the
 * connection count are optional, and a call that breaks the rules comes back with a non-empty
 * error.
 */
#include <gtest/gtest.h>

#include "ftp/ftpadapter.h"
#include "install/ftpwords.h"

namespace tessarin {
namespace {

TEST(FtpAdapterArgs, InstallationsCommandLineNamesTheScriptAndAsksForEachTransfer) {
  const FtpAdapterCall call = ParseFtpAdapterArgs({"-n", "-i", "-v", "-s:ftp.tmp"});
  EXPECT_EQ(call.error, "");
  EXPECT_EQ(call.script, "ftp.tmp");
  EXPECT_TRUE(call.verbose);

  const FtpAdapterCall scriptOnly = ParseFtpAdapterArgs({"-s:/tmp/dir/my script"});
  EXPECT_EQ(scriptOnly.error, "");
  EXPECT_EQ(scriptOnly.script, "/tmp/dir/my script");
  EXPECT_FALSE(scriptOnly.verbose);
  EXPECT_EQ(scriptOnly.connections, 4);

  // The accepted range is 1 to 8, tested here at both ends; 0 and 9 are among the refused lines
  // below, and 4 applies when the flag is absent.
  for (const int connections : {1, 8}) {
    const std::string flag = "-p:" + std::to_string(connections);
    EXPECT_EQ(ParseFtpAdapterArgs({flag, "-s:ftp.tmp"}).connections, connections) << flag;
  }
}

TEST(FtpAdapterArgs, AnythingElseIsRefused) {
  // A script must be named once, in the same word as -s:, so two scripts and a split pair both
  // fail.
  const std::vector<std::vector<std::string>> refused = {
      {},
      {"-n", "-i", "-v"},
      {"-s:"},
      {"-s:a", "-s:b"},
      {"-s:ftp.tmp", "host"},
      {"-s:ftp.tmp", "-d"},
      {"-s", "ftp.tmp"},
      {"-p:0", "-s:ftp.tmp"},
      {"-p:9", "-s:ftp.tmp"},
      {"-p:", "-s:ftp.tmp"},
      {"-p:4x", "-s:ftp.tmp"},
  };
  for (const auto& args : refused) {
    const FtpAdapterCall call = ParseFtpAdapterArgs(args);
    EXPECT_NE(call.error, "") << ::testing::PrintToString(args);
  }
}

// The program and the installation that reads its error output agree on the notice.
TEST(FtpAdapterArgs, TheUnencryptedNoticeIsTheLineInstallationLooksFor) {
  EXPECT_STREQ(kSentUnencrypted, kFtpSentUnencryptedLine);
}

}  // namespace
}  // namespace tessarin
