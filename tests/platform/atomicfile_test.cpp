/*
 * Checks that text written through AtomicFile, or through WriteWholeFile in one call, shows up
 * under the target name only once it is committed, and that results come back as errno values.
 * Each test works in its own TempDir and compares the mode, the text and the full directory
 * listing, so a leftover temporary file also fails it. With several files the order is Write,
 * FlushTogether, then Commit on each. Tests that depend on the umask set it themselves and put it
 * back, since it belongs to the whole process.
 */
#include "platform/atomicfile.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/beneath.h"
#include "support/tempdir.h"

namespace tessarin {
namespace {

using testing_support::TempDir;

// The mask drops the file type bits, so 0100640 compares as 0640. The zeroed struct makes a path
// that stat cannot read give 0.
mode_t ModeOf(const std::string& path) {
  struct stat info {};
  stat(path.c_str(), &info);
  return info.st_mode & 07777;
}

TEST(AtomicFile, ReplacedFileKeepsItsModeAndNewFileGetsTheUsualOne) {
  TempDir dir;
  const mode_t oldMask = umask(022);
  const std::string kept = dir.Write("kept.site", "old");
  // 0640 differs from the 0666 & ~022 = 0644 a new file gets, so a mode that was not carried over
  // shows.
  chmod(kept.c_str(), 0640);
  EXPECT_EQ(WriteWholeFile(kept, "new"), 0);
  EXPECT_EQ(WriteWholeFile(dir.Path("fresh.site"), "new"), 0);
  umask(oldMask);
  EXPECT_EQ(ModeOf(kept), 0640u);
  EXPECT_EQ(ModeOf(dir.Path("fresh.site")), 0644u);
  EXPECT_EQ(TempDir::Read(kept), "new");
  EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"fresh.site", "kept.site"}));
}

TEST(AtomicFile, AFileThatComesOrGoesDuringTheWriteDecidesTheMode) {
  TempDir dir;
  // With this mask a new file gets 0666 & ~027 = 0640, which neither 0600 nor 0604 can be mistaken
  // for.
  const mode_t oldMask = umask(027);
  const std::string gone = dir.Write("gone.site", "old");
  chmod(gone.c_str(), 0600);
  const std::string come = dir.Path("come.site");
  {
    AtomicFile goneFile(gone);
    AtomicFile comeFile(come);
    goneFile.Write("new");
    comeFile.Write("new");
    // Both changes fall between Write and Commit, so a mode settled when the AtomicFile was made
    // would be wrong: the removed file must count as new, and the one that appeared must pass on
    // its 0604.
    std::remove(gone.c_str());
    dir.Write("come.site", "theirs");
    chmod(come.c_str(), 0604);
    EXPECT_EQ(goneFile.Commit(), 0);
    EXPECT_EQ(comeFile.Commit(), 0);
  }
  umask(oldMask);
  EXPECT_EQ(ModeOf(gone), 0640u);
  EXPECT_EQ(ModeOf(come), 0604u);
  EXPECT_EQ(TempDir::Read(come), "new");
}

// Threads that write new files at once (page generation does) must each give their file the
// usual mode and leave the process's umask as it was.
TEST(AtomicFile, NewFilesWrittenFromTwoThreadsAtOnceGetTheUsualMode) {
  TempDir dir;
  const mode_t oldMask = umask(022);
  constexpr int kFilesEach = 2000;
  const int dirFd = open(dir.Path("").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(dirFd, 0);
  // The letter keeps the names apart, a0 to a1999 and b0 to b1999. Results of Commit are not
  // looked at here, because a file that is missing lowers the count at the end.
  const auto writeFiles = [dirFd](char thread) {
    for (int i = 0; i < kFilesEach; ++i) {
      AtomicFile file(dirFd, thread + std::to_string(i), AtomicFile::Commits::InBatch);
      file.Write("page");
      file.Commit();
    }
  };
  std::thread first(writeFiles, 'a');
  std::thread second(writeFiles, 'b');
  first.join();
  second.join();
  close(dirFd);
  // The umask can be read only by setting it, so the call that restores the old one also returns
  // what the threads left.
  const mode_t maskAfter = umask(oldMask);
  EXPECT_EQ(maskAfter, 022u);
  int usual = 0;
  for (const std::string& name : dir.Entries()) usual += ModeOf(dir.Path(name)) == 0644u ? 1 : 0;
  EXPECT_EQ(usual, 2 * kFilesEach);
}

TEST(AtomicFile, NothingIsReplacedWithoutCommit) {
  TempDir dir;
  const std::string path = dir.Write("a.site", "old");
  {
    // Leaving the scope without a Commit makes the destructor drop the temporary file.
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
  // Common file systems allow 255 bytes in a name, so a temporary name made by adding more than
  // five bytes to the target's would be too long.
  const std::string name(250, 'n');
  ASSERT_EQ(WriteWholeFile(dir.Path(name), "text"), 0);
  EXPECT_EQ(TempDir::Read(dir.Path(name)), "text");
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{name});
}

TEST(AtomicFile, AFileTheUserMayNotWriteIsNotReplaced) {
  TempDir dir;
  // A rename needs write permission on the directory, not on the file it replaces, so the refusal
  // has to come from a check of the target itself.
  for (const mode_t mode : {0444, 0400, 0000}) {
    const std::string path = dir.Write("locked.site", "old");
    chmod(path.c_str(), mode);
    EXPECT_EQ(WriteWholeFile(path, "new"), EACCES) << mode;
    EXPECT_EQ(TempDir::Read(path), "old") << mode;
    EXPECT_EQ(ModeOf(path), mode);
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"locked.site"});
    // Makes the file writable again before the next round writes the same name.
    chmod(path.c_str(), 0644);
  }
  // Through a link, the file it names decides.
  const std::string target = dir.Write("target.site", "old");
  chmod(target.c_str(), 0444);
  symlink(target.c_str(), dir.Path("link.site").c_str());
  EXPECT_EQ(WriteWholeFile(dir.Path("link.site"), "new"), EACCES);
  EXPECT_EQ(TempDir::Read(target), "old");
}

// Makes a file look as if nothing had written to it for `age` seconds.
void Age(const std::string& path, std::time_t age) {
  const timespec times[2] = {{std::time(nullptr) - age, 0}, {std::time(nullptr) - age, 0}};
  utimensat(AT_FDCWD, path.c_str(), times, 0);
}

TEST(AtomicFile, ASaveRemovesOnlyStaleTemporariesOfItsOwnKind) {
  TempDir dir;
  // A minute on either side of the limit keeps the test's own running time from mattering.
  const std::time_t stale = kStaleTemporaryAge.count() + 60;
  const std::string left = dir.Write(".tsrAb3xYz", "killed save");
  Age(left, stale);
  // A save that is still writing, names that only look similar, and things that are not
  // plain files of ours all stay.
  const std::string running = dir.Write(".tsrRunnin", "being written");
  Age(running, kStaleTemporaryAge.count() - 60);
  // All are old enough, so the name alone must save them: five characters after the prefix, seven,
  // a hyphen among the six, another prefix, and no leading dot.
  for (const char* name : {".tsrAb3xY", ".tsrAb3xYz1", ".tsrAb-xYz", ".tsxAb3xYz", "tsrAb3xYz0"}) {
    Age(dir.Write(name, "not ours"), stale);
  }
  // Folder and Linked have six letters, so both names fit the pattern and the file type must
  // decide. The link leads to a stale plain file, so a check that followed it would be misled.
  std::filesystem::create_directory(dir.Path(".tsrFolder"));
  symlink(dir.Path("elsewhere").c_str(), dir.Path(".tsrLinked").c_str());
  const std::string elsewhere = dir.Write("elsewhere", "kept");
  Age(elsewhere, stale);

  ASSERT_EQ(WriteWholeFile(dir.Path("a.site"), "new"), 0);
  EXPECT_EQ(dir.Entries(),
            (std::vector<std::string>{".tsrAb-xYz", ".tsrAb3xY", ".tsrAb3xYz1", ".tsrFolder", ".tsrLinked",
                                      ".tsrRunnin", ".tsxAb3xYz", "a.site", "elsewhere", "tsrAb3xYz0"}));
  EXPECT_EQ(TempDir::Read(elsewhere), "kept");
}

TEST(AtomicFile, AFailedSaveRemovesNoTemporary) {
  TempDir dir;
  const std::string left = dir.Write(".tsrAb3xYz", "killed save");
  Age(left, kStaleTemporaryAge.count() + 60);
  const std::string locked = dir.Write("locked.site", "old");
  chmod(locked.c_str(), 0444);
  EXPECT_EQ(WriteWholeFile(locked, "new"), EACCES);
  EXPECT_EQ(dir.Entries(), (std::vector<std::string>{".tsrAb3xYz", "locked.site"}));
}

// Few and many files (one flush each, one flush of the file system): each batch is sealed
// by the flush, a target that may not be replaced is found then, and nothing is in place
// before its Commit.
TEST(AtomicFile, FilesFlushedTogetherAreSealedAndPutInPlaceByTheirCommit) {
  for (const int count : {3, 40}) {
    SCOPED_TRACE(std::to_string(count) + " files");
    TempDir dir;
    const UniqueFd dirFd(open(dir.Path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    const std::string locked = dir.Write("f0", "old");
    chmod(locked.c_str(), 0444);
    // The batch holds plain pointers, so the objects live on the heap, where a growing vector does
    // not move them, and must outlast the flush.
    std::vector<std::unique_ptr<AtomicFile>> files;
    std::vector<AtomicFile*> batch;
    for (int i = 0; i < count; ++i) {
      files.push_back(
          std::make_unique<AtomicFile>(dirFd.Get(), "f" + std::to_string(i), AtomicFile::Commits::InBatch));
      files.back()->Write("page " + std::to_string(i));
      batch.push_back(files.back().get());
    }
    AtomicFile::FlushTogether(batch);
    EXPECT_EQ(TempDir::Read(locked), "old");
    EXPECT_FALSE(std::filesystem::exists(dir.Path("f1")));
    // The refusal belongs to f0 alone; the other files of the batch still commit.
    EXPECT_EQ(files[0]->Commit(), EACCES);
    for (int i = 1; i < count; ++i) {
      EXPECT_EQ(files[static_cast<std::size_t>(i)]->Commit(), 0);
      EXPECT_EQ(TempDir::Read(dir.Path("f" + std::to_string(i))), "page " + std::to_string(i));
    }
    // Destroys the uncommitted f0 writer before the count. For 3 files that leaves the old f0 plus
    // f1 and f2.
    files.clear();
    EXPECT_EQ(dir.Entries().size(), static_cast<std::size_t>(count));
  }
}

}  // namespace
}  // namespace tessarin
