#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "store/passwordstore.h"
#include "store/sitefile.h"
#include "support/tempdir.h"
#include "support/testsite.h"
#include "support/treefiles.h"

namespace tessarin {
namespace {

using testing_support::ListTree;
using testing_support::ReadFile;
using testing_support::TempDir;
using testing_support::TestSite;
using testing_support::WriteFile;

// Reads the first three fields of the stat file: pid, name, state. This relies on a program name
// without spaces. A missing file means the process is gone, and a zombie counts as stopped because
// it may linger until its parent reaps it.
bool Stopped(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string pidText, name, state;
  if (!(stat >> pidText >> name >> state)) return true;
  return state == "Z" || state == "X";
}

// Tests the condition up to 1000 times, 10 ms apart, so it gives up after roughly ten seconds.
template <class Done>
bool WaitFor(Done done) {
  for (int i = 0; i < 1000; ++i) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

// The batch command installs a saved site by FTP with an FTP program that announces its
// process id and sleeps; the test ends the batch command by a real signal while it waits.
class CliInstallSignal : public ::testing::Test {
 protected:
  CliInstallSignal() {
    const std::string program = work.Path("sleeping-ftp");
    WriteFile(program, "#!/bin/sh\ncat /dev/fd/3 > '" + work.Path("script") + "'\necho $$ > '" +
                           work.Path("ftp.pid.part") + "'\nmv '" + work.Path("ftp.pid.part") + "' '" +
                           work.Path("ftp.pid") + "'\nexec sleep 60\n");
    chmod(program.c_str(), 0755);
    WriteFile(
        work.Path("types.typ"),
        "\"Image\",\"gif\",\"none\",\"none\",\"\",\"\",#FALSE#,#TRUE#,#TRUE#,\"default.bmp\",0,\"\"\r\n");
    WriteFile(work.Path("tessarin.ini"),
              "\"" + work.Path("types.typ") + "\",\"" + program + "\",#FALSE#,#TRUE#,#FALSE#\r\n");
    SiteSettings& options = site.state.SiteOptions;
    options.SrcDir = work.Path("src");
    options.TargetDir = "/www";
    options.fFtp = true;
    options.Machine = "127.0.0.1";
    options.Username = "web";
    WebObj& logo = site.Add("logo", "logo.gif", "Image");
    logo.Generated = MakeDateTime(2026, 12, 1);
    logo.Uploaded = NeverDate();
    WriteFile(work.Path("src/logo.gif"), "GIF89a");
    std::filesystem::create_directories(work.Path("tmp"));
    MemoryPasswordStore none;
    EXPECT_EQ(CloseFile(site.state, work.Path("site.site"), none), SaveOutcome::Saved);
  }

  pid_t StartInstall() {
    const char* bin = std::getenv("TESSARIN_BIN_DIR");
    const std::string cli = std::string(bin ? bin : ".") + "/tessarin-cli";
    const pid_t pid = fork();
    if (pid == 0) {
      setenv("TMPDIR", work.Path("tmp").c_str(), 1);
      // No password store to reach: the site needs none.
      setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent", 1);
      const std::string options = work.Path("tessarin.ini");
      const std::string siteFile = work.Path("site.site");
      execl(cli.c_str(), cli.c_str(), "-q", "--options", options.c_str(), "install", siteFile.c_str(),
            static_cast<char*>(nullptr));
      // Reached only if execl fails. _exit ends the child without running the test program's exit
      // handlers or flushing its copied buffers.
      _exit(127);
    }
    return pid;
  }

  TempDir work;
  TestSite site;
};

// The script lies in no file while the program runs, so no way of ending the batch command,
// kill -9 included, leaves it on disk; a terminating signal stops the program too.
TEST_F(CliInstallSignal, EndingAnFtpInstallationLeavesNoScriptAndASignalStopsTheProgram) {
  for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGKILL}) {
    std::filesystem::remove(work.Path("ftp.pid"));
    const pid_t cli = StartInstall();
    ASSERT_GT(cli, 0);
    ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(work.Path("ftp.pid")); })) << signal;
    const pid_t program = std::stoi(ReadFile(work.Path("ftp.pid")));
    EXPECT_EQ(ReadFile(work.Path("script")).rfind("open 127.0.0.1\r\nuser web", 0), 0u)
        << "the program reads the script";
    EXPECT_EQ(ListTree(work.Path("tmp")), "") << "nothing lies on disk while it runs";

    kill(cli, signal);
    int status = 0;
    ASSERT_EQ(waitpid(cli, &status, 0), cli);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << signal;
    EXPECT_EQ(ListTree(work.Path("tmp")), "") << "after signal " << signal;
    // kill -9 leaves no handler to stop this stand-in program (tessarin-ftp stops itself).
    if (signal == SIGKILL) kill(program, SIGKILL);
    EXPECT_TRUE(WaitFor([&] { return Stopped(program); }))
        << "the FTP program still runs after signal " << signal;
  }
}

}  // namespace
}  // namespace tessarin
