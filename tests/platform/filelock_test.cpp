/*
 * Takes a lock on a file and checks that a second holder is kept out until the first FileLock is
 * destroyed, and that a link in the lock file's place is refused. Held tells the outcome and Error
 * gives the errno value behind a refusal.
 */
#include "platform/filelock.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "store/tempdir.h"

namespace tessarin {
namespace {

using namespace std::chrono_literals;
using testing_support::TempDir;

TEST(FileLock, OneHolderAtATimeAndTheLockFileStays) {
  TempDir dir;
  const std::string path = dir.Path(".site.lock");
  {
    const FileLock first(path, 0ms);
    ASSERT_TRUE(first.Held()) << first.Error();
    // flock belongs to the open file, so a second lock in the same process competes too.
    const FileLock second(path, 50ms);
    EXPECT_FALSE(second.Held());
    EXPECT_EQ(second.Error(), EWOULDBLOCK);
  }
  // The inner scope has ended, so the first lock is released and no waiting time is needed.
  const FileLock again(path, 0ms);
  EXPECT_TRUE(again.Held());
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{".site.lock"});
  EXPECT_EQ(TempDir::Read(path), "");
}

TEST(FileLock, SymbolicLinkInPlaceOfTheLockFileIsNotFollowed) {
  TempDir dir;
  const std::string outside = dir.Path("outside");
  ASSERT_EQ(symlink(outside.c_str(), dir.Path(".site.lock").c_str()), 0);
  const FileLock lock(dir.Path(".site.lock"), 0ms);
  EXPECT_FALSE(lock.Held());
  EXPECT_EQ(lock.Error(), ELOOP);
  // Opening through the link with creation would have made this file.
  EXPECT_FALSE(std::filesystem::exists(outside));
}

}  // namespace
}  // namespace tessarin
