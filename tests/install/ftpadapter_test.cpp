/*
 * Runs the built FTP adapter as a separate process and checks its exit status and error text.
 * Status 2 stands for a refused command line or script, 1 for a script that cannot be read or a
 * connection that fails. Run replaces `errors` each time, so the member describes the latest run
 * only.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "install/serverprocess.h"
#include "platform/process.h"
#include "support/tempdir.h"
#include "support/treefiles.h"

namespace tessarin {
namespace {

using testing_support::FreePort;
using testing_support::ReadFile;
using testing_support::TempDir;
using testing_support::WriteFile;

// Without the environment variable the adapter is looked for in the current directory.
std::string AdapterPath() {
  const char* bin = std::getenv("TESSARIN_BIN_DIR");
  return std::string(bin ? bin : ".") + "/tessarin-ftp";
}

// Runs the adapter in work/ on work/ftp.tmp; its error output lands in errors.
class FtpAdapter : public ::testing::Test {
 protected:
  // The script is stored as ftp.tmp whatever `args` say, so a test can name another file to get
  // the missing script error.
  int Run(const std::string& script,
          const std::vector<std::string>& args = {"-n", "-i", "-v", "-s:ftp.tmp"}) {
    WriteFile(dir.Path("work/ftp.tmp"), script);
    const int status = RunAndWait(AdapterPath(), args, dir.Path("work"), dir.Path("errors"));
    errors = ReadFile(dir.Path("errors"));
    return status;
  }

  TempDir dir;
  std::string errors;
};

TEST_F(FtpAdapter, ABadCommandLineOrAMissingScriptEndsWithAUsageOrReadError) {
  EXPECT_EQ(Run("open host\r\nuser a b\r\n", {"-n", "-s:ftp.tmp", "extra"}), 2);
  EXPECT_EQ(Run("open host\r\nuser a b\r\n", {"-n", "-i", "-v"}), 2);
  EXPECT_EQ(Run("open host\r\nuser a b\r\n", {"-s:none.tmp"}), 1);
  EXPECT_EQ(errors, "tessarin-ftp: cannot read none.tmp\n");
}

// A refused script ends with status 2, not with the 1 of a connection that failed: the
// server it names (a port nobody listens on) is never contacted.
TEST_F(FtpAdapter, ARefusedScriptNamesEveryBadLineAndContactsNoServer) {
  const std::string open = "open 127.0.0.1 " + std::to_string(FreePort()) + "\r\n";
  EXPECT_EQ(Run(open + "user web secret\r\nbin\r\nput \"|id\" /x\r\n!sh\r\n"), 2);
  EXPECT_EQ(errors,
            "tessarin-ftp: ftp.tmp: line 4: a local name beginning with \"|\" would run a command\n"
            "tessarin-ftp: ftp.tmp: line 5: a shell escape (\"!\") is refused\n");
  EXPECT_EQ(Run("open 127.0.0.1 tls-insecure\r\nuser web secret\r\n"), 2);
  EXPECT_EQ(errors, "tessarin-ftp: ftp.tmp: line 1: tls-insecure goes only with an ftps:// address\n");
}

TEST_F(FtpAdapter, AServerThatCannotBeReachedFailsTheLoginLineWithoutThePassword) {
  const int port = FreePort();
  EXPECT_EQ(
      Run("open 127.0.0.1 " + std::to_string(port) + "\r\nuser web \"my secret\"\r\nbin\r\nput /a /b\r\n"),
      1);
  EXPECT_EQ(errors.rfind("line 2: user web: ", 0), 0u) << errors;
  EXPECT_NE(errors.find("onnect"), std::string::npos) << errors;
  EXPECT_EQ(errors.find("secret"), std::string::npos) << errors;
}

}  // namespace
}  // namespace tessarin
