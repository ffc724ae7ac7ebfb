/*
 * Checks how a folder's files are listed and how a single path is classified. Both functions
 * follow symbolic links, so a link counts as whatever it leads to. Listing replaces the caller's
 * vector, also when it fails.
 */
#include "platform/dirlist.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/tempdir.h"

namespace tessarin {
namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;

TEST(ListPlainFiles, RegularFilesDirectlyInsideInByteOrderWithoutHiddenOnes) {
  TempDir dir;
  for (const char* name :
       {"b.htm", "a.gif", "B.htm", "\xc3\xa9t\xc3\xa9.htm", "_x", ".hidden", "sub/inner.htm"})
    dir.Write(std::string("folder/") + name, "x");
  fs::create_directory(dir.Path("folder/empty"));
  // Of the three links just the one to a file is listed; one to a folder and one to nothing are
  // left out.
  fs::create_symlink(dir.Path("folder/a.gif"), dir.Path("folder/link.gif"));
  fs::create_symlink(dir.Path("folder/sub"), dir.Path("folder/linkdir"));
  fs::create_symlink(dir.Path("folder/nothing"), dir.Path("folder/dangling"));

  // The old entry shows that the result replaces what was there. Byte order puts B (0x42) before _
  // (0x5f) and a (0x61), and the accented name (0xc3) last.
  std::vector<std::string> names{"stale"};
  ASSERT_TRUE(ListPlainFiles(dir.Path("folder"), names));
  EXPECT_EQ(names,
            (std::vector<std::string>{"B.htm", "_x", "a.gif", "b.htm", "link.gif", "\xc3\xa9t\xc3\xa9.htm"}));
}

TEST(ListPlainFiles, AMissingDirectoryOrAFileGivesFalseAndNoNames) {
  TempDir dir;
  dir.Write("file.htm", "x");
  for (const std::string& path : {dir.Path("missing"), dir.Path("file.htm")}) {
    std::vector<std::string> names{"stale"};
    EXPECT_FALSE(ListPlainFiles(path, names)) << path;
    EXPECT_TRUE(names.empty());
  }
}

TEST(GetPathKind, TellsFilesDirectoriesAndMissingPathsApart) {
  TempDir dir;
  dir.Write("file.htm", "x");
  fs::create_symlink(dir.Path("file.htm"), dir.Path("link"));
  EXPECT_EQ(GetPathKind(dir.Path("file.htm")), PathKind::RegularFile);
  EXPECT_EQ(GetPathKind(dir.Path("link")), PathKind::RegularFile);
  EXPECT_EQ(GetPathKind(dir.Path()), PathKind::Directory);
  EXPECT_EQ(GetPathKind(dir.Path("missing")), PathKind::Missing);
  // A device exists but is neither a regular file nor a directory.
  EXPECT_EQ(GetPathKind("/dev/null"), PathKind::Other);
}

}  // namespace
}  // namespace tessarin
