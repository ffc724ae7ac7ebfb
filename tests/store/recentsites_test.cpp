/*
 * Checks the short list of recently used sites: changing it in memory, turning it into text and
 * back, and keeping it in a file beside the options file. RememberSite and ForgetSite take a list
 * and return the new one. Reading tolerates odd or absent files by giving a shorter or empty list,
 * while saving reports failure through its result.
 */
#include "store/recentsites.h"

#include <gtest/gtest.h>

#include "support/tempdir.h"

namespace tessarin {
namespace {

using testing_support::TempDir;
using List = std::vector<std::string>;

TEST(RecentSitesTest, RememberPutsTheSiteFirstOnceAndKeepsFive) {
  struct Case {
    const char* what;
    List before;
    std::string path;
    List after;
  };
  // Paths are compared in normalized form, so /s/x/../b.site moves the listed /s/b.site up instead
  // of adding a second entry, but letter case counts. With five entries a sixth pushes out the
  // last. The file holds one path per line, so a path with a line break could not be read back.
  const Case cases[] = {
      {"first entry", {}, "/s/a.site", {"/s/a.site"}},
      {"new one goes first", {"/s/a.site"}, "/s/b.site", {"/s/b.site", "/s/a.site"}},
      {"a listed one moves up",
       {"/s/a.site", "/s/b.site", "/s/c.site"},
       "/s/c.site",
       {"/s/c.site", "/s/a.site", "/s/b.site"}},
      {"another spelling of a listed one",
       {"/s/a.site", "/s/b.site"},
       "/s/x/../b.site",
       {"/s/b.site", "/s/a.site"}},
      {"names differing in case are two sites", {"/s/a.site"}, "/s/A.site", {"/s/A.site", "/s/a.site"}},
      {"the oldest falls off past five",
       {"/1.site", "/2.site", "/3.site", "/4.site", "/5.site"},
       "/6.site",
       {"/6.site", "/1.site", "/2.site", "/3.site", "/4.site"}},
      {"a path with a line break is not kept", {"/s/a.site"}, "/s/x\ny.site", {"/s/a.site"}},
      {"nor an empty one", {"/s/a.site"}, "", {"/s/a.site"}},
  };
  for (const Case& c : cases) EXPECT_EQ(RememberSite(c.before, c.path), c.after) << c.what;
}

TEST(RecentSitesTest, ForgetTakesOutEverySpellingOfThePath) {
  // The path to forget is normalized as well: /s/./a.site takes out /s/a.site.
  EXPECT_EQ(ForgetSite({"/s/a.site", "/s/b.site"}, "/s/./a.site"), List{"/s/b.site"});
  EXPECT_EQ(ForgetSite({"/s/a.site"}, "/s/other.site"), List{"/s/a.site"});
  EXPECT_EQ(ForgetSite({}, "/s/a.site"), List{});
}

TEST(RecentSitesTest, FileContentsReadBackAsWrittenAndOddFilesAreTolerated) {
  const List sites{"/home/u/my site.site", "/srv/w&b/b.site"};
  EXPECT_EQ(FormatRecentSites(sites), "/home/u/my site.site\r\n/srv/w&b/b.site\r\n");
  EXPECT_EQ(ParseRecentSites(FormatRecentSites(sites)), sites);
  EXPECT_EQ(FormatRecentSites({}), "");

  struct Case {
    const char* what;
    std::string contents;
    List sites;
  };
  // The rules of the list hold for files edited by hand too: blank lines and repeats are skipped,
  // and reading stops counting after five sites. Either line end is accepted, and the last line
  // needs none.
  const Case cases[] = {
      {"empty file", "", {}},
      {"LF only, no final line end", "/a.site\n/b.site", {"/a.site", "/b.site"}},
      {"blank lines", "\r\n/a.site\r\n\r\n/b.site\r\n", {"/a.site", "/b.site"}},
      {"a repeated line counts once", "/a.site\r\n/a.site\r\n/b.site\r\n", {"/a.site", "/b.site"}},
      {"lines past the fifth", "/1\n/2\n/3\n/4\n/5\n/6\n", {"/1", "/2", "/3", "/4", "/5"}},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseRecentSites(c.contents), c.sites) << c.what;
}

TEST(RecentSitesTest, TheListLivesBesideTheOptionsFile) {
  TempDir dir;
  // The name is that of the options file with .ini replaced by .recent.
  const std::string file = RecentSitesFile(dir.Path("tessarin.ini"));
  EXPECT_EQ(file, dir.Path("tessarin.recent"));
  // Nothing has been saved yet, and an absent file counts as an empty list.
  EXPECT_EQ(LoadRecentSites(file), List{});

  ASSERT_TRUE(SaveRecentSites(file, {"/a.site", "/b.site"}));
  EXPECT_EQ(TempDir::Read(file), "/a.site\r\n/b.site\r\n");
  EXPECT_EQ(LoadRecentSites(file), (List{"/a.site", "/b.site"}));

  // A directory in its place reads as no list and cannot be written over.
  const std::string blocked = dir.MakeDir("blocked/tessarin.recent");
  EXPECT_EQ(LoadRecentSites(blocked), List{});
  EXPECT_FALSE(SaveRecentSites(blocked, {"/a.site"}));
  // The parent directory does not exist, and saving does not create it.
  EXPECT_FALSE(SaveRecentSites(dir.Path("missing/tessarin.recent"), {"/a.site"}));
}

}  // namespace
}  // namespace tessarin
