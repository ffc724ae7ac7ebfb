/*
 * Makes changes in watched folders and compares the paths FileWatch reports with the ones
 * expected. WatchTree covers a folder with everything below it, WatchDir a single folder without
 * its subfolders. Each read takes the changes gathered so far, so a test acts first and reads
 * afterwards.
 */
#include "platform/filewatch.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "support/tempdir.h"

namespace tessarin {
namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;

// One write can queue several events for the same path, so a set is compared, without order or
// repeats. After an overflow events would be lost and the comparison would mean nothing.
std::set<std::string> Changed(FileWatch& watch) {
  const FileWatch::Changes changes = watch.ReadChanges();
  EXPECT_FALSE(changes.overflowed);
  return {changes.paths.begin(), changes.paths.end()};
}

// inotify queues an event before the system call that caused it returns, so what a test
// did is there to read at once, without waiting.
TEST(FileWatch, ReportsWrittenReplacedRenamedAndRemovedFilesBelowATree) {
  TempDir dir;
  const std::string root = dir.MakeDir("src");
  dir.Write("src/a.tpl", "a");
  dir.Write("src/sub/b.tpl", "b");
  dir.Write("other/c.tpl", "c");
  FileWatch watch;
  ASSERT_TRUE(watch.IsOpen());
  ASSERT_TRUE(watch.WatchTree(root));
  ASSERT_TRUE(watch.WatchDir(dir.Path("other")));
  EXPECT_TRUE(Changed(watch).empty());

  // The cases share one tree and one watch, so their order matters: the later write to new/deeper
  // needs the folder made by the case before it.
  const struct Case {
    const char* name;
    std::function<void()> act;
    std::set<std::string> expected;
  } cases[] = {
      {"written in place", [&] { dir.Write("src/a.tpl", "A"); }, {root + "/a.tpl"}},
      {"in a subfolder", [&] { dir.Write("src/sub/b.tpl", "B"); }, {root + "/sub/b.tpl"}},
      {"replaced by a rename",
       [&] {
         dir.Write("src/sub/b.tpl.tmp", "B2");
         fs::rename(root + "/sub/b.tpl.tmp", root + "/sub/b.tpl");
       },
       {root + "/sub/b.tpl.tmp", root + "/sub/b.tpl"}},
      {"removed", [&] { fs::remove(root + "/a.tpl"); }, {root + "/a.tpl"}},
      {"a new folder and what it holds",
       [&] {
         // An inotify watch covers one directory, not a tree, and changes are read only after both
         // steps. The new folders must therefore be searched for files that are already in them.
         fs::create_directories(root + "/new/deeper");
         dir.Write("src/new/deeper/d.tpl", "d");
       },
       {root + "/new/deeper/d.tpl"}},
      {"a file in the new folder later",
       [&] { dir.Write("src/new/deeper/d.tpl", "D"); },
       {root + "/new/deeper/d.tpl"}},
      {"the single directory", [&] { dir.Write("other/c.tpl", "C"); }, {dir.Path("other") + "/c.tpl"}},
      {"not below the single directory", [&] { dir.Write("other/below/e.tpl", "e"); }, {}},
      {"a folder made without files", [&] { fs::create_directories(root + "/empty"); }, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.act();
    EXPECT_EQ(Changed(watch), c.expected);
  }
}

TEST(FileWatch, AMissingDirectoryCannotBeWatched) {
  TempDir dir;
  FileWatch watch;
  EXPECT_FALSE(watch.WatchTree(dir.Path("absent")));
  // The path exists here, but it is a file.
  EXPECT_FALSE(watch.WatchDir(dir.Write("file", "x")));
}

}  // namespace
}  // namespace tessarin
