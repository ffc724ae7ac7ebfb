#include "platform/filecopy.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>

#include "install/treefiles.h"
#include "store/tempdir.h"

namespace tessarin {
namespace {

using testing_support::ListTree;
using testing_support::ReadFile;
using testing_support::TempDir;
using testing_support::WriteFile;

const std::string kBinary("GIF89a\0\r\n\x01\xff\x80tail", 16);

TEST(CopyFileReplacing, CopiesEveryByteAndReplacesTheDestination) {
  TempDir dir;
  WriteFile(dir.Path("src/logo.gif"), kBinary);
  WriteFile(dir.Path("dst/logo.gif"), "older and longer content");
  ASSERT_TRUE(CopyFileReplacing(dir.Path("src/logo.gif"), dir.Path("dst/logo.gif")));
  EXPECT_EQ(ReadFile(dir.Path("dst/logo.gif")), kBinary);
  EXPECT_EQ(ListTree(dir.Path("dst")), "logo.gif\n");
}

TEST(CopyFileReplacing, ANameOfTwoHundredFiftyBytesIsCopied) {
  TempDir dir;
  const std::string name(250, 'p');
  WriteFile(dir.Path("src/" + name), kBinary);
  std::filesystem::create_directories(dir.Path("dst"));
  ASSERT_TRUE(CopyFileReplacing(dir.Path("src/" + name), dir.Path("dst/" + name)));
  EXPECT_EQ(ReadFile(dir.Path("dst/" + name)), kBinary);
  EXPECT_EQ(ListTree(dir.Path("dst")), name + "\n");
}

TEST(CopyFileReplacing, FailuresLeaveTheDestinationAsItWas) {
  struct Case {
    const char* what;
    std::string from;
    std::string to;
  };
  TempDir dir;
  WriteFile(dir.Path("src/page.htm"), "<p>new</p>");
  std::filesystem::create_directories(dir.Path("src/folder"));
  WriteFile(dir.Path("dst/page.htm"), "<p>old</p>");
  std::filesystem::create_directories(dir.Path("dst/taken"));
  const Case cases[] = {
      {"missing source", dir.Path("src/none.htm"), dir.Path("dst/page.htm")},
      {"source is a directory", dir.Path("src/folder"), dir.Path("dst/page.htm")},
      {"destination is a directory", dir.Path("src/page.htm"), dir.Path("dst/taken")},
      {"destination directory missing", dir.Path("src/page.htm"), dir.Path("dst/none/page.htm")},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(CopyFileReplacing(c.from, c.to)) << c.what;
    EXPECT_EQ(ReadFile(dir.Path("dst/page.htm")), "<p>old</p>") << c.what;
    EXPECT_EQ(ListTree(dir.Path("dst")), "page.htm\ntaken/\n") << c.what;
  }
}

TEST(CopyFileReplacing, AWriteThatFailsHalfwayKeepsTheOldFileAndNoTemporary) {
  TempDir dir;
  WriteFile(dir.Path("big.bin"), std::string(256 * 1024, 'x'));
  WriteFile(dir.Path("dst/big.bin"), "old");

  // Files may grow to 64 KiB only; the write past that fails instead of raising SIGXFSZ.
  struct rlimit saved {};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = saved;
  small.rlim_cur = 64 * 1024;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const bool copied = CopyFileReplacing(dir.Path("big.bin"), dir.Path("dst/big.bin"));
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, oldHandler);

  EXPECT_FALSE(copied);
  EXPECT_EQ(ReadFile(dir.Path("dst/big.bin")), "old");
  EXPECT_EQ(ListTree(dir.Path("dst")), "big.bin\n");
}

}  // namespace
}  // namespace tessarin
