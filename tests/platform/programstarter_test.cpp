/*
 * Starts small shell scripts through DetachedStarter and checks what reaches them, what is
 * reported when they fail, and that no child process is left to wait for. Start tells at once
 * whether the program could be run; a program that ends soon after with an error is learned of by
 * calling TakeEarlyExits until Watching turns false. The last test covers the file type and file
 * identity helpers.
 */
#include "platform/programstarter.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <sstream>
#include <thread>

#include "platform/fileinfo.h"
#include "support/tempdir.h"

namespace tessarin {
namespace {

using testing_support::TempDir;

// Sets the whole mode, 0700 or 0400, so the umask has no say in whether the script can be run.
std::string MakeProgram(const TempDir& dir, const std::string& name, const std::string& script,
                        bool executable) {
  const std::string path = dir.Write(name, script);
  std::filesystem::permissions(
      path, executable ? std::filesystem::perms::owner_all : std::filesystem::perms::owner_read);
  return path;
}

// Waits for a detached program to leave its report: it runs on its own, so there is
// nothing to wait for but the file.
std::string AwaitReport(const std::string& path) {
  // Gives up after 500 waits of 20 ms, about 10 seconds. The script creates the .done file after
  // its report is closed, so a report found this way is complete.
  for (int i = 0; i < 500 && !std::filesystem::exists(path + ".done"); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return TempDir::Read(path);
}

// Collects what the starter reports until it watches no program; the watch itself is
// bounded, so is this.
std::vector<EarlyExit> AwaitWatches(DetachedStarter& starter) {
  std::vector<EarlyExit> exits;
  for (int i = 0; i < 500 && starter.Watching(); ++i) {
    for (EarlyExit& exit : starter.TakeEarlyExits()) exits.push_back(std::move(exit));
    // Asks again so as not to sleep once the last watch has ended.
    if (starter.Watching()) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return exits;
}

TEST(DetachedStarter, StartsTheProgramAloneInItsSessionWithOneArgument) {
  TempDir dir;
  // A descriptor this process leaves open across exec must not reach the program.
  const int inherited = open("/dev/null", O_RDONLY);
  // Descriptors 0 to 2 are the standard streams, which the program has in any case, so the check
  // for a closed one needs a higher number.
  ASSERT_GE(inherited, 3);
  const std::string fd = std::to_string(inherited);
  // Writes five lines: the argument count, the argument, where standard input leads, whether the
  // descriptor is open, and the session id, which is field 6 of the stat file. The program's name
  // must have no space, or the fields cut would shift.
  const std::string program = MakeProgram(dir, "report",
                                          "#!/bin/sh\n"
                                          "out=\"$1.report\"\n"
                                          "{ echo \"$#\"; echo \"$1\"; readlink /proc/$$/fd/0;\n"
                                          "  if [ -e /proc/$$/fd/" +
                                              fd +
                                              " ]; then echo open; else echo closed; fi\n"
                                              "  cut -d' ' -f6 /proc/$$/stat; } > \"$out\"\n"
                                              "touch \"$out.done\"\n",
                                          true);
  // A shell given this path would split it and run the part in parentheses. It must arrive
  // unchanged as one argument.
  const std::string file = dir.Path("a page; $(touch pwned).tpl");

  DetachedStarter starter;
  ASSERT_TRUE(starter.Start(program, file));
  // Closed only after Start, so that the descriptor was open when the program was launched.
  close(inherited);

  std::istringstream report(AwaitReport(file + ".report"));
  std::vector<std::string> lines;
  for (std::string line; std::getline(report, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0], "1");
  EXPECT_EQ(lines[1], file);
  EXPECT_EQ(lines[2], "/dev/null");
  EXPECT_EQ(lines[3], "closed");
  EXPECT_NE(lines[4], std::to_string(getsid(0)));
  EXPECT_FALSE(std::filesystem::exists(dir.Path("pwned")));
  EXPECT_TRUE(AwaitWatches(starter).empty());
  EXPECT_FALSE(starter.Watching());
  // The only child this process made is gone: the program belongs to init now.
  EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
  EXPECT_EQ(errno, ECHILD);
}

TEST(DetachedStarter, ReportsWhatCannotBeStarted) {
  TempDir dir;
  const std::string notExecutable = MakeProgram(dir, "plain", "#!/bin/sh\nexit 0\n", false);
  const std::string notAProgram = MakeProgram(dir, "text", "just words\n", true);
  DetachedStarter starter;
  // In order: no name, no file, a directory, a file without execute permission, and an executable
  // file the kernel has no format for. The last one also shows that the text is not handed to a
  // shell instead.
  for (const std::string& program :
       {std::string(), dir.Path("missing"), dir.Path(), notExecutable, notAProgram}) {
    EXPECT_FALSE(starter.Start(program, "x")) << program;
  }
  EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
}

TEST(DetachedStarter, ReportsAProgramThatEndsAtOnceWithAnError) {
  // The flag in an expected exit tells a signal from an exit status: false with 3 is status 3,
  // true with SIGKILL is death by that signal.
  struct Case {
    const char* script;
    std::vector<EarlyExit> expected;  // program filled in below
  };
  const std::vector<Case> cases = {
      {"exit 3", {{"", false, 3}}},
      {"kill -KILL $$", {{"", true, SIGKILL}}},
      {"exit 0", {}},
      // Still running when the watch ends: it has not failed at once.
      {"sleep 1", {}},
  };
  TempDir dir;
  DetachedStarter starter;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const std::string program = MakeProgram(dir, "program" + std::to_string(i),
                                            std::string("#!/bin/sh\n") + cases[i].script + "\n", true);
    ASSERT_TRUE(starter.Start(program, "x")) << cases[i].script;
    // The cases are constant and the program's path is known only now, so it is filled into a
    // copy.
    std::vector<EarlyExit> expected = cases[i].expected;
    for (EarlyExit& exit : expected) exit.program = program;
    EXPECT_EQ(AwaitWatches(starter), expected) << cases[i].script;
    EXPECT_FALSE(starter.Watching());
  }
  // Every watcher has been waited for; the sleeping program belongs to init.
  EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
}

TEST(FileInfo, RegularFilesAfterLinksAndOneIdentityPerFile) {
  TempDir dir;
  const std::string file = dir.Write("a.txt", "x");
  std::filesystem::create_symlink(file, dir.Path("link"));
  std::filesystem::create_hard_link(file, dir.Path("hard"));
  // Opening a FIFO for reading can block until a writer comes, so the type has to be found without
  // that.
  mkfifo(dir.Path("fifo").c_str(), 0600);
  EXPECT_TRUE(IsRegularFile(file));
  EXPECT_TRUE(IsRegularFile(dir.Path("link")));
  EXPECT_FALSE(IsRegularFile(dir.Path()));
  EXPECT_FALSE(IsRegularFile(dir.Path("fifo")));
  EXPECT_FALSE(IsRegularFile(dir.Path("missing")));

  FileIdentity a, link, hard, other;
  ASSERT_TRUE(GetFileIdentity(file, a));
  ASSERT_TRUE(GetFileIdentity(dir.Path("link"), link));
  ASSERT_TRUE(GetFileIdentity(dir.Path("hard"), hard));
  // Same text as a.txt but a separate file, so identity cannot come from the contents.
  ASSERT_TRUE(GetFileIdentity(dir.Write("b.txt", "x"), other));
  // FileIdentity is compared through its ordering: two are the same file when neither is less than
  // the other.
  EXPECT_FALSE(a < link || link < a);
  EXPECT_FALSE(a < hard || hard < a);
  EXPECT_TRUE(a < other || other < a);
  EXPECT_FALSE(GetFileIdentity(dir.Path("missing"), other));
}

}  // namespace
}  // namespace tessarin
