/*
 * Checks the two halves of deleting from an install target: the guard that refuses when too much
 * would go, and the deletion itself. The guard is run over a table of counts and must name its
 * remedy when it refuses. The deletion works on a real folder in a temporary directory, with a
 * file outside it and a symbolic link to that file as the cases it has to turn down.
 */
#include "install/targetdelete.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/tempdir.h"
#include "support/treefiles.h"

namespace tessarin {
namespace {

using testing_support::ListTree;
using testing_support::TempDir;
using testing_support::WriteFile;

TEST(TargetDelete, TheGuardAllowsFiftyAndAQuarterUnlessGivenALimit) {
  struct Case {
    std::size_t toDelete, onServer;
    std::optional<std::size_t> limit;
    bool allowed;
  };
  // With no limit given, both bounds apply: 1 of 4 is just a quarter and passes, 2 of 4 is half
  // and fails, and 51 of 1000 is only 5.1% but over fifty. A given limit replaces both, so 3 of 3
  // passes with a limit of 3.
  const Case cases[] = {
      {0, 0, std::nullopt, true},
      {1, 4, std::nullopt, true},
      {2, 4, std::nullopt, false},
      {50, 200, std::nullopt, true},
      {51, 1000, std::nullopt, false},
      {51, 1000, 51, true},
      {3, 3, 3, true},
      {4, 100, 3, false},
      {0, 0, 0, true},
  };
  for (const Case& c : cases) {
    const std::string refusal = DeleteRefusal(c.toDelete, c.onServer, c.limit);
    EXPECT_EQ(refusal.empty(), c.allowed) << c.toDelete << " of " << c.onServer << ": " << refusal;
    if (!c.allowed) {
      // The full stop after the number makes sure the whole count is matched, not the start of a
      // longer one.
      EXPECT_NE(refusal.find("--max-delete " + std::to_string(c.toDelete) + "."), std::string::npos)
          << refusal;
    }
  }
}

TEST(TargetDelete, OnlyPlainFilesBeneathTheTargetGoAndTheSitesFoldersStay) {
  TempDir dir;
  const std::string target = dir.Path("dst");
  WriteFile(target + "/a/b/old.htm", "x");
  WriteFile(target + "/site folder/old.htm", "x");
  WriteFile(dir.Path("outside.htm"), "keep");
  std::filesystem::create_symlink(dir.Path("outside.htm"), target + "/link.htm");
  const std::vector<FileResult> results = DeleteBeneathCopyTarget(
      target, {"a/b/old.htm", "site folder/old.htm", "../outside.htm", "link.htm", "none.htm"},
      {"site folder"});
  std::vector<FileResult::Kind> kinds;
  for (const FileResult& result : results) kinds.push_back(result.kind);
  using Kind = FileResult::Kind;
  EXPECT_EQ(kinds,
            (std::vector<Kind>{Kind::Deleted, Kind::Deleted, Kind::Failed, Kind::Failed, Kind::Failed}));
  // The folders a/b and a go once they are empty; "site folder" is just as empty but was passed as
  // a folder of the site.
  EXPECT_EQ(ListTree(target), "../outside.htm\nsite folder/\n") << "the link stays, shown by its target";
  EXPECT_EQ(testing_support::ReadFile(dir.Path("outside.htm")), "keep");
}

}  // namespace
}  // namespace tessarin
