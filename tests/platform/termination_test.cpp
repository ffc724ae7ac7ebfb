/*
 * Forks children that install the handlers, register paths and then die by a real signal, while
 * the parent looks at what is left. Handlers must be installed in the child, so the test process
 * keeps its own signal behaviour. A registration lasts as long as its RemoveOnTermination object.
 */
#include "platform/termination.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "platform/process.h"
#include "support/tempdir.h"

namespace tessarin {
namespace {

using testing_support::TempDir;

// A process id that no longer runs: gone, or a zombie nobody reaped yet.
bool Stopped(pid_t pid) {
  // The line starts with the id, the name in parentheses and the state letter. A file that cannot
  // be opened makes the reads fail, which means the process is gone.
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string pidText, name, state;
  if (!(stat >> pidText >> name >> state)) return true;
  return state == "Z" || state == "X";
}

// Polls up to 500 times, 10 ms apart, so it gives up after about five seconds.
bool WaitFor(const std::function<bool()>& done) {
  for (int i = 0; i < 500; ++i) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

// A child process installs the handlers, registers a secret file in a private directory
// and waits for a program that sleeps; the test then ends it by a real signal.
TEST(TerminationHandlers, ASignalRemovesTheRegisteredFilesStopsTheProgramAndEndsBySameSignal) {
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    TempDir dir;
    const std::string secretDir = dir.Path("private");
    const std::string secret = secretDir + "/ftp.tmp";
    const std::string pidFile = dir.Path("program.pid");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      InstallTerminationHandlers();
      std::filesystem::create_directory(secretDir);
      // The directory is registered before the file inside it, yet both must go, and a plain rmdir
      // works only on an empty directory.
      const RemoveOnTermination keepDir(secretDir);
      const RemoveOnTermination keepFile(secret);
      std::ofstream(secret) << "user web secret\r\n";
      // The id is written to a .part file and then renamed, so the parent never sees an empty pid
      // file. The exec keeps the process id, so the number stays valid for the sleep.
      RunAndWait("/bin/sh", {"-c", "echo $$ > '" + pidFile + ".part' && mv '" + pidFile + ".part' '" +
                                       pidFile + "' && exec sleep 30"});
      // Reached only if no signal ended the child; the WIFSIGNALED check then fails.
      _exit(0);
    }
    ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(pidFile); })) << signal;
    const pid_t program = std::stoi(TempDir::Read(pidFile));
    kill(child, signal);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << signal;
    EXPECT_FALSE(std::filesystem::exists(secretDir)) << signal;
    // The program ends on its own time after the child has died, so its state is polled.
    EXPECT_TRUE(WaitFor([&] { return Stopped(program); }))
        << "the program still runs after signal " << signal;
  }
}

TEST(TerminationHandlers, AFileIsNoLongerRemovedOnceItsRegistrationEnds) {
  TempDir dir;
  const std::string kept = dir.Write("kept.txt", "data");
  const std::string dropped = dir.Write("dropped.txt", "data");
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    InstallTerminationHandlers();
    { const RemoveOnTermination once(kept); }
    const RemoveOnTermination now(dropped);
    // By now the inner scope has ended the first registration, and just the second path is still
    // registered.
    raise(SIGTERM);
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
  EXPECT_TRUE(std::filesystem::exists(kept));
  EXPECT_FALSE(std::filesystem::exists(dropped));
}

}  // namespace
}  // namespace tessarin
