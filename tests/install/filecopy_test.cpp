/*
 * Checks that CopyFileReplacing works all or nothing: after a success the destination holds
 * exactly the bytes of the source, and after a failure it still holds the old ones. Listing the
 * destination folder shows in both cases that no extra file stays behind.
 */
#include "install/filecopy.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>

#include "install/tempdir.h"

namespace tessarin {
namespace {

using testing_support::ListTree;
using testing_support::ReadFile;
using testing_support::TempDir;
using testing_support::WriteFile;

// The length is given because a NUL follows GIF89a; without it the string would end after 6 of its
// 16 bytes.
const std::string kBinary("GIF89a\0\r\n\x01\xff\x80tail", 16);

TEST(CopyFileReplacing, CopiesEveryByteAndReplacesTheDestination) {
  TempDir dir;
  WriteFile(dir / "src/logo.gif", kBinary);
  // With 24 bytes this is longer than the 16 copied, so writing over it without truncation would
  // leave a visible tail.
  WriteFile(dir / "dst/logo.gif", "older and longer content");
  ASSERT_TRUE(CopyFileReplacing(dir / "src/logo.gif", dir / "dst/logo.gif"));
  EXPECT_EQ(ReadFile(dir / "dst/logo.gif"), kBinary);
  EXPECT_EQ(ListTree(dir / "dst"), "logo.gif\n");
}

TEST(CopyFileReplacing, FailuresLeaveTheDestinationAsItWas) {
  struct Case {
    const char* what;
    std::string from;
    std::string to;
  };
  TempDir dir;
  WriteFile(dir / "src/page.htm", "<p>new</p>");
  std::filesystem::create_directories(dir / "src/folder");
  WriteFile(dir / "dst/page.htm", "<p>old</p>");
  std::filesystem::create_directories(dir / "dst/taken");
  const Case cases[] = {
      {"missing source", dir / "src/none.htm", dir / "dst/page.htm"},
      {"source is a directory", dir / "src/folder", dir / "dst/page.htm"},
      {"destination is a directory", dir / "src/page.htm", dir / "dst/taken"},
      {"destination directory missing", dir / "src/page.htm", dir / "dst/none/page.htm"},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(CopyFileReplacing(c.from, c.to)) << c.what;
    EXPECT_EQ(ReadFile(dir / "dst/page.htm"), "<p>old</p>") << c.what;
    EXPECT_EQ(ListTree(dir / "dst"), "page.htm\ntaken/\n") << c.what;
  }
}

TEST(CopyFileReplacing, AWriteThatFailsHalfwayKeepsTheOldFileAndNoTemporary) {
  TempDir dir;
  // Four times the limit set below, so the copy can begin but cannot finish.
  WriteFile(dir / "big.bin", std::string(256 * 1024, 'x'));
  WriteFile(dir / "dst/big.bin", "old");

  // Files may grow to 64 KiB only; the write past that fails instead of raising SIGXFSZ.
  struct rlimit saved {};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = saved;
  // Only the soft limit is lowered; the hard limit stays, so the process may raise it again
  // afterwards.
  small.rlim_cur = 64 * 1024;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  // The result is checked only after limit and handler are restored, because both apply to the
  // whole test process.
  const bool copied = CopyFileReplacing(dir / "big.bin", dir / "dst/big.bin");
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, oldHandler);

  EXPECT_FALSE(copied);
  EXPECT_EQ(ReadFile(dir / "dst/big.bin"), "old");
  EXPECT_EQ(ListTree(dir / "dst"), "big.bin\n");
}

}  // namespace
}  // namespace tessarin
