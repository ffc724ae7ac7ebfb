/*
 * Runs real programs and checks the number that comes back: the exit status, 128 plus the signal,
 * -1 if the start fails, or kRunStopped if the callback asked for an end. Arguments must arrive
 * without a shell reading them.
 */
#include "platform/process.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "support/tempdir.h"

namespace tessarin {
namespace {

using testing_support::TempDir;

TEST(RunAndWait, ReturnsTheExitStatusOnceTheProgramHasEnded) {
  EXPECT_EQ(RunAndWait("/bin/sh", {"-c", "sleep 0.2; exit 3"}), 3);
  // The shell kills itself with signal 9, which gives 137.
  EXPECT_EQ(RunAndWait("/bin/sh", {"-c", "kill -9 $$"}), 128 + 9);
  EXPECT_EQ(RunAndWait("/no/such/program", {}), -1);
  EXPECT_EQ(RunAndWait("", {}), -1);
  EXPECT_EQ(RunAndWait("/bin/true", {}, "/no/such/dir"), -1);
}

TEST(RunAndWait, PassesEachArgumentWholeAndRunsInTheWorkingDirectory) {
  TempDir dir;
  // The argument "sh" becomes $0, so $# is 2; printf repeats its format for each value, ending
  // each with a bar.
  const std::string script = "printf '%s|' \"$#\" \"$1\" \"$2\" > out.txt";
  EXPECT_EQ(RunAndWait("/bin/sh", {"-c", script, "sh", "a b; touch pwned", "$(touch pwned)"}, dir.Path()), 0);
  EXPECT_EQ(TempDir::Read(dir.Path("out.txt")), "2|a b; touch pwned|$(touch pwned)|");
  EXPECT_FALSE(std::filesystem::exists(dir.Path("pwned")));
}

TEST(RunAndWaitUnless, StopsTheProgramOnceAskedAndOtherwiseWaitsForIt) {
  TempDir dir;
  int asked = 0;
  const auto started = std::chrono::steady_clock::now();
  // With exec the sleep takes over the shell's process, so stopping that one process is enough.
  // The callback is polled, and must not be called again after it says true.
  EXPECT_EQ(RunAndWaitUnless("/bin/sh", {"-c", "exec sleep 30"}, "", "", [&] { return ++asked == 3; }),
            kRunStopped);
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
  EXPECT_EQ(asked, 3);

  // A program that ignores the request to end is killed after a grace period.
  EXPECT_EQ(RunAndWaitUnless("/bin/sh", {"-c", "trap '' TERM; while :; do sleep 0.1; done"}, "", "",
                             [] { return true; }),
            kRunStopped);

  int polls = 0;
  EXPECT_EQ(
      RunAndWaitUnless("/bin/sh", {"-c", "echo oops >&2; sleep 0.2; exit 4"}, dir.Path(), dir.Path("err"),
                       [&] {
                         ++polls;
                         return false;
                       }),
      4);
  // The callback was asked while the program slept, yet exit status 4 still came through.
  EXPECT_GT(polls, 0);
  EXPECT_EQ(TempDir::Read(dir.Path("err")), "oops\n");
}

}  // namespace
}  // namespace tessarin
