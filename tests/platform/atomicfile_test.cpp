#include "platform/atomicfile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "support/tempdir.h"

namespace tessarin {
namespace {

using testing_support::TempDir;

mode_t ModeOf(const std::string& path) {
  struct stat info {};
  stat(path.c_str(), &info);
  return info.st_mode & 07777;
}

TEST(AtomicFile, ReplacedFileKeepsItsModeAndNewFileGetsTheUsualOne) {
  TempDir dir;
  const mode_t oldMask = umask(022);
  const std::string kept = dir.Write("kept.site", "old");
  chmod(kept.c_str(), 0640);
  EXPECT_EQ(WriteWholeFile(kept, "new"), 0);
  EXPECT_EQ(WriteWholeFile(dir.Path("fresh.site"), "new"), 0);
  umask(oldMask);
  EXPECT_EQ(ModeOf(kept), 0640u);
  EXPECT_EQ(ModeOf(dir.Path("fresh.site")), 0644u);
  EXPECT_EQ(TempDir::Read(kept), "new");
  EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"fresh.site", "kept.site"}));
}

TEST(AtomicFile, NothingIsReplacedWithoutCommit) {
  TempDir dir;
  const std::string path = dir.Write("a.site", "old");
  {
    AtomicFile file(path);
    file.Write("half of the new");
  }
  EXPECT_EQ(TempDir::Read(path), "old");
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{"a.site"});
}

TEST(AtomicFile, TargetThatIsADirectoryFailsAndLeavesNoTemporaryFile) {
  TempDir dir;
  std::filesystem::create_directory(dir.Path("taken"));
  EXPECT_EQ(WriteWholeFile(dir.Path("taken"), "text"), EISDIR);
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{"taken"});
}

TEST(AtomicFile, ANameOfTwoHundredFiftyBytesCanBeWrittenAndCopied) {
  TempDir dir;
  const std::string name(250, 'n');
  ASSERT_EQ(WriteWholeFile(dir.Path(name), "text"), 0);
  EXPECT_EQ(TempDir::Read(dir.Path(name)), "text");
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{name});
}

}  // namespace
}  // namespace tessarin
