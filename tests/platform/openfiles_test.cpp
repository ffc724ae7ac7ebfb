#include "platform/openfiles.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tessarin {
namespace {

// Runs `check` in a child process with the given limits, so that this process keeps its own;
// the child's exit status is the number of the first check that failed, or 0.
int InChild(rlim_t soft, rlim_t hard, int (*check)()) {
  const pid_t child = fork();
  if (child == 0) {
    const rlimit limit{soft, hard};
    _exit(setrlimit(RLIMIT_NOFILE, &limit) != 0 ? 100 : check());
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 101;
}

rlim_t SoftLimit() {
  rlimit limit{};
  getrlimit(RLIMIT_NOFILE, &limit);
  return limit.rlim_cur;
}

TEST(OpenFiles, TheLimitIsRaisedTowardWhatIsWantedButNotPastTheSystemsOrDown) {
  rlimit own{};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &own), 0);
  if (own.rlim_max != RLIM_INFINITY && own.rlim_max < 512) GTEST_SKIP() << "hard limit below 512";

  EXPECT_EQ(InChild(128, 512,
                    [] {
                      if (OpenFilesAllowed(300) != 300 || SoftLimit() != 300) return 1;
                      // Never lowered by asking for less.
                      if (OpenFilesAllowed(200) != 300 || SoftLimit() != 300) return 2;
                      // Raised as far as the system's limit lets it.
                      if (OpenFilesAllowed(5000) != 512 || SoftLimit() != 512) return 3;
                      return 0;
                    }),
            0);
}

}  // namespace
}  // namespace tessarin
