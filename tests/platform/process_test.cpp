#include "platform/process.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/tempdir.h"

namespace tessarin {
namespace {

using testing_support::TempDir;

TEST(RunAndWait, ReturnsTheExitStatusOnceTheProgramHasEnded) {
  EXPECT_EQ(RunAndWait("/bin/sh", {"-c", "sleep 0.2; exit 3"}), 3);
  EXPECT_EQ(RunAndWait("/bin/sh", {"-c", "kill -9 $$"}), 128 + 9);
  EXPECT_EQ(RunAndWait("/no/such/program", {}), -1);
  EXPECT_EQ(RunAndWait("", {}), -1);
  EXPECT_EQ(RunAndWait("/bin/true", {}, "/no/such/dir"), -1);
}

TEST(RunAndWait, PassesEachArgumentWholeAndRunsInTheWorkingDirectory) {
  TempDir dir;
  const std::string script = "printf '%s|' \"$#\" \"$1\" \"$2\" > out.txt";
  EXPECT_EQ(RunAndWait("/bin/sh", {"-c", script, "sh", "a b; touch pwned", "$(touch pwned)"}, dir.Path()), 0);
  EXPECT_EQ(TempDir::Read(dir.Path("out.txt")), "2|a b; touch pwned|$(touch pwned)|");
  EXPECT_FALSE(std::filesystem::exists(dir.Path("pwned")));
}

}  // namespace
}  // namespace tessarin
