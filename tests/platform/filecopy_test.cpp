/*
 * Copies files and makes directories below a given root, and checks both the result and the whole
 * tree afterwards. The single calls come first; BeneathCopier then does the same work as a batch,
 * closed by Finish, and must refuse the same things. Each failure must leave the old destination
 * intact, and ListTree shows that no temporary file stays behind. Links that lead out of the root
 * are planted to prove that nothing outside it changes.
 */
#include "platform/filecopy.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <ctime>
#include <filesystem>

#include "platform/atomicfile.h"
#include "support/tempdir.h"
#include "support/treefiles.h"

namespace tessarin {
namespace {

using testing_support::ListTree;
using testing_support::ReadFile;
using testing_support::TempDir;
using testing_support::WriteFile;

// The length is given because the text holds a NUL after six bytes; the 16 bytes also cover CR LF
// and values above 0x7F, which a text-mode or string-based copy could damage.
const std::string kBinary("GIF89a\0\r\n\x01\xff\x80tail", 16);

TEST(CopyFileBeneath, CopiesEveryByteAndReplacesTheDestination) {
  TempDir dir;
  WriteFile(dir.Path("src/logo.gif"), kBinary);
  // The old content is longer than the 16 new bytes, so a copy that overwrote in place without
  // truncating would leave a tail.
  WriteFile(dir.Path("dst/logo.gif"), "older and longer content");
  ASSERT_TRUE(CopyFileBeneath(dir.Path("src/logo.gif"), dir.Path("dst"), "logo.gif"));
  EXPECT_EQ(ReadFile(dir.Path("dst/logo.gif")), kBinary);
  EXPECT_EQ(ListTree(dir.Path("dst")), "logo.gif\n");
}

TEST(CopyFileBeneath, ANameOfTwoHundredFiftyBytesIsCopied) {
  TempDir dir;
  // Common file systems allow 255 bytes in a name, so a temporary named after the target with more
  // than five bytes added would not fit.
  const std::string name(250, 'p');
  WriteFile(dir.Path("src/" + name), kBinary);
  std::filesystem::create_directories(dir.Path("dst"));
  ASSERT_TRUE(CopyFileBeneath(dir.Path("src/" + name), dir.Path("dst"), name));
  EXPECT_EQ(ReadFile(dir.Path("dst/" + name)), kBinary);
  EXPECT_EQ(ListTree(dir.Path("dst")), name + "\n");
}

TEST(CopyFileBeneath, FailuresLeaveTheDestinationAsItWas) {
  struct Case {
    const char* what;
    std::string from;
    std::string to;  // below dst
  };
  TempDir dir;
  WriteFile(dir.Path("src/page.htm"), "<p>new</p>");
  std::filesystem::create_directories(dir.Path("src/folder"));
  WriteFile(dir.Path("dst/page.htm"), "<p>old</p>");
  std::filesystem::create_directories(dir.Path("dst/taken"));
  // Each case fails at a different point: opening the source, reading it, replacing the target,
  // finding the target's directory, and checking the name itself.
  const Case cases[] = {
      {"missing source", dir.Path("src/none.htm"), "page.htm"},
      {"source is a directory", dir.Path("src/folder"), "page.htm"},
      {"destination is a directory", dir.Path("src/page.htm"), "taken"},
      {"destination directory missing", dir.Path("src/page.htm"), "none/page.htm"},
      {"a name leading up", dir.Path("src/page.htm"), "../page.htm"},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(CopyFileBeneath(c.from, dir.Path("dst"), c.to)) << c.what;
    EXPECT_EQ(ReadFile(dir.Path("dst/page.htm")), "<p>old</p>") << c.what;
    // The same listing after each case shows that no temporary is left, that the empty directory
    // was not replaced, and that no missing parent was made.
    EXPECT_EQ(ListTree(dir.Path("dst")), "page.htm\ntaken/\n") << c.what;
  }
}

TEST(CopyFileBeneath, AWriteThatFailsHalfwayKeepsTheOldFileAndNoTemporary) {
  TempDir dir;
  WriteFile(dir.Path("big.bin"), std::string(256 * 1024, 'x'));
  WriteFile(dir.Path("dst/big.bin"), "old");

  // Files may grow to 64 KiB only; the write past that fails instead of raising SIGXFSZ.
  struct rlimit saved {};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  // The default action of SIGXFSZ would end the test process; with the signal ignored, the write
  // returns an error that the copy has to handle.
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = saved;
  // Just the soft limit goes down. The hard limit stays, so the process can raise the soft one
  // again without privileges. At 256 KiB the source is four times the limit, so the copy fails
  // after part of it is written.
  small.rlim_cur = 64 * 1024;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const bool copied = CopyFileBeneath(dir.Path("big.bin"), dir.Path("dst"), "big.bin");
  // The limit and the handler are restored before any check, since the limit holds for the whole
  // process and would also hit later tests and output written to a file.
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, oldHandler);

  EXPECT_FALSE(copied);
  EXPECT_EQ(ReadFile(dir.Path("dst/big.bin")), "old");
  EXPECT_EQ(ListTree(dir.Path("dst")), "big.bin\n");
}

// A link inside the destination's root, to a directory or a file outside it, is never
// written through: the link to a directory refuses the copy, the link at the file's own
// name is replaced by the copied file.
TEST(CopyFileBeneath, NeverWritesThroughALinkOutOfTheRoot) {
  TempDir dir;
  WriteFile(dir.Path("src/page.htm"), "<p>new</p>");
  WriteFile(dir.Path("outside/page.htm"), "<p>outside</p>");
  std::filesystem::create_directories(dir.Path("dst"));
  std::filesystem::create_directory_symlink(dir.Path("outside"), dir.Path("dst/sub"));
  std::filesystem::create_symlink(dir.Path("outside/page.htm"), dir.Path("dst/page.htm"));

  // The link stands in the middle of the path here, so the copy is refused; below it is the last
  // part, where replacing the name leaves the link's target alone.
  EXPECT_FALSE(CopyFileBeneath(dir.Path("src/page.htm"), dir.Path("dst"), "sub/page.htm"));
  EXPECT_TRUE(CopyFileBeneath(dir.Path("src/page.htm"), dir.Path("dst"), "page.htm"));
  EXPECT_EQ(ReadFile(dir.Path("outside/page.htm")), "<p>outside</p>");
  // Reading the file back would also succeed through a link, so the link itself must be shown to
  // be gone.
  EXPECT_FALSE(std::filesystem::is_symlink(dir.Path("dst/page.htm")));
  EXPECT_EQ(ReadFile(dir.Path("dst/page.htm")), "<p>new</p>");
  EXPECT_EQ(ListTree(dir.Path("outside")), "page.htm\n");
}

TEST(MakeDirBeneath, MakesADirectoryOnlyWhereNothingElseStands) {
  TempDir dir;
  std::filesystem::create_directories(dir.Path("dst/there"));
  std::filesystem::create_directories(dir.Path("outside"));
  WriteFile(dir.Path("dst/file"), "x");
  std::filesystem::create_directory_symlink(dir.Path("outside"), dir.Path("dst/link"));
  EXPECT_TRUE(MakeDirBeneath(dir.Path("dst"), "new"));
  EXPECT_TRUE(std::filesystem::is_directory(dir.Path("dst/new")));
  // A directory that is already there counts as success, so a caller may ask again. A link to a
  // directory does not count, even though it leads to one.
  EXPECT_TRUE(MakeDirBeneath(dir.Path("dst"), "there"));
  EXPECT_FALSE(MakeDirBeneath(dir.Path("dst"), "file"));
  EXPECT_FALSE(MakeDirBeneath(dir.Path("dst"), "link"));
  EXPECT_FALSE(MakeDirBeneath(dir.Path("dst"), "link/inner"));
  EXPECT_EQ(ListTree(dir.Path("outside")), "");
}

// A batch makes folders and copies into them as the single calls do, through one open
// descriptor per directory; a temporary that a killed save left is swept from each
// directory the batch writes into, and nothing is left behind but the copies.
TEST(BeneathCopier, MakesFoldersAndCopiesIntoThemAsTheSingleCallsDo) {
  TempDir dir;
  WriteFile(dir.Path("src/logo.gif"), kBinary);
  WriteFile(dir.Path("src/page.htm"), "<p>new</p>");
  WriteFile(dir.Path("dst/page.htm"), "<p>old</p>");
  WriteFile(dir.Path("dst/.tsrAb3xYz"), "killed save");
  // The temporary is dated 60 seconds beyond the stale age. Left with its fresh time it could
  // belong to a save still running, and the sweep is meant for old ones.
  const std::time_t stale = std::time(nullptr) - kStaleTemporaryAge.count() - 60;
  const timespec times[2] = {{stale, 0}, {stale, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, dir.Path("dst/.tsrAb3xYz").c_str(), times, 0), 0);

  BeneathCopier copier(dir.Path("dst"));
  EXPECT_TRUE(copier.Copy(dir.Path("src/page.htm"), "page.htm"));
  // Copy does not create parents; the same name succeeds further down, once MakeDir has made the
  // folder.
  EXPECT_FALSE(copier.Copy(dir.Path("src/logo.gif"), "news/logo.gif"));  // the folder comes first
  EXPECT_TRUE(copier.MakeDir("news"));
  EXPECT_TRUE(copier.MakeDir("news"));
  EXPECT_TRUE(copier.MakeDir("news/2026"));
  // The first name comes again at the end, after another directory was used, so going back to a
  // directory and replacing the batch's own copy are both covered.
  for (const char* name : {"news/logo.gif", "news/2026/logo.gif", "news/logo.gif"})
    EXPECT_TRUE(copier.Copy(dir.Path("src/logo.gif"), name)) << name;
  EXPECT_TRUE(copier.Finish());

  // The listing lacks .tsrAb3xYz, which proves the sweep.
  EXPECT_EQ(ListTree(dir.Path("dst")), "news/\nnews/2026/\nnews/2026/logo.gif\nnews/logo.gif\npage.htm\n");
  EXPECT_EQ(ReadFile(dir.Path("dst/page.htm")), "<p>new</p>");
  EXPECT_EQ(ReadFile(dir.Path("dst/news/2026/logo.gif")), kBinary);
}

TEST(BeneathCopier, RefusesWhatTheSingleCallsRefuse) {
  TempDir dir;
  WriteFile(dir.Path("src/page.htm"), "<p>new</p>");
  WriteFile(dir.Path("outside/page.htm"), "<p>outside</p>");
  WriteFile(dir.Path("dst/file"), "x");
  std::filesystem::create_directories(dir.Path("dst/taken"));
  std::filesystem::create_directory_symlink(dir.Path("outside"), dir.Path("dst/link"));

  BeneathCopier copier(dir.Path("dst"));
  EXPECT_FALSE(copier.Copy(dir.Path("src/none.htm"), "page.htm"));
  EXPECT_FALSE(copier.Copy(dir.Path("src/page.htm"), "taken"));
  EXPECT_FALSE(copier.Copy(dir.Path("src/page.htm"), "link/page.htm"));
  EXPECT_FALSE(copier.Copy(dir.Path("src/page.htm"), "../page.htm"));
  EXPECT_FALSE(copier.MakeDir("file"));
  EXPECT_FALSE(copier.MakeDir("link"));
  EXPECT_FALSE(copier.MakeDir("link/inner"));
  // Refused calls do not make Finish fail, so a caller must look at each result itself.
  EXPECT_TRUE(copier.Finish());
  EXPECT_EQ(ListTree(dir.Path("dst")), "../outside/\nfile\ntaken/\n");  // the link, as ListTree shows it
  EXPECT_EQ(ListTree(dir.Path("outside")), "page.htm\n");
  EXPECT_EQ(ReadFile(dir.Path("outside/page.htm")), "<p>outside</p>");
}

}  // namespace
}  // namespace tessarin
