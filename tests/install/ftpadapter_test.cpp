/*
 * Runs the tessarin-ftp program as a separate process and judges it by exit status, error output
 * and whether it is still alive. Most tests go through the fixture, which writes a script, waits
 * for the program and reads back its errors. The last test forks by hand instead, because it needs
 * the adapter to have a parent that can be killed. Connections stay on the loopback address,
 * either to a port nobody serves or to a listener that never speaks.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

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

std::string AdapterPath() {
  const char* bin = std::getenv("TESSARIN_BIN_DIR");
  return std::string(bin ? bin : ".") + "/tessarin-ftp";
}

// Runs the adapter in work/ on work/ftp.tmp; its error output lands in errors.
class FtpAdapter : public ::testing::Test {
 protected:
  // Each call overwrites the script and the captured errors, so errors must be checked before the
  // next call. The default arguments name the script relative to work/, where the program starts.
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

bool Stopped(pid_t pid) {
  // The third field of the stat file is the state; splitting at blanks works because the program's
  // name has none. A vanished file counts as stopped, and so does a zombie that nobody has reaped
  // yet.
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string pidText, name, state;
  if (!(stat >> pidText >> name >> state)) return true;
  return state == "Z" || state == "X";
}

// The adapter talks to a server that takes the connection and never answers, so it would
// wait there for a minute; the process that started it is killed meanwhile.
TEST_F(FtpAdapter, StopsWhenTheProgramThatStartedItDies) {
  const int listener = socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(listener, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(listen(listener, 4), 0);
  socklen_t length = sizeof address;
  ASSERT_EQ(getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);
  WriteFile(dir.Path("work/ftp.tmp"),
            "open 127.0.0.1 " + std::to_string(ntohs(address.sin_port)) + "\r\nuser web secret\r\n");

  const std::string adapter = AdapterPath();
  const std::string script = "-s:" + dir.Path("work/ftp.tmp");
  const std::string pidFile = dir.Path("adapter.pid");
  const pid_t parent = fork();
  ASSERT_GE(parent, 0);
  if (parent == 0) {
    // The adapter is a grandchild of the test, so killing the process in between leaves it
    // orphaned while the test itself lives on.
    const pid_t child = fork();
    if (child == 0) {
      execl(adapter.c_str(), adapter.c_str(), script.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    std::ofstream(pidFile + ".part") << child;
    // Renaming the finished file into place means the polling loop below never reads half a
    // number.
    std::rename((pidFile + ".part").c_str(), pidFile.c_str());
    pause();
    _exit(0);
  }
  pid_t adapterPid = 0;
  for (int i = 0; i < 1000 && adapterPid == 0; ++i) {
    std::ifstream(pidFile) >> adapterPid;
    if (adapterPid == 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_GT(adapterPid, 0);
  // Once it has connected it is past its start and waits for the greeting.
  pollfd waiting{listener, POLLIN, 0};
  ASSERT_EQ(poll(&waiting, 1, 10000), 1);
  const int connection = accept(listener, nullptr, nullptr);
  ASSERT_GE(connection, 0);
  kill(parent, SIGKILL);
  int status = 0;
  ASSERT_EQ(waitpid(parent, &status, 0), parent);
  bool stopped = false;
  for (int i = 0; i < 1000 && !stopped; ++i) {
    stopped = Stopped(adapterPid);
    if (!stopped) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (!stopped) kill(adapterPid, SIGKILL);
  EXPECT_TRUE(stopped) << "the adapter uploads on as an orphan";
  // The connection stays open until here: closing it earlier would give the adapter another reason
  // to stop.
  close(connection);
  close(listener);
}

}  // namespace
}  // namespace tessarin
