/*
 * Checks on plain path strings how a missing extension is completed and how the folder is taken
 * from a path.
 */
#include "store/sitefilename.h"

#include <gtest/gtest.h>

namespace tessarin {
namespace {

TEST(SiteFileNameTest, ANameWithoutExtensionGetsSite) {
  // Only the last path component counts, so the dot in "u.d" is no extension. Neither is a leading
  // dot, and a trailing dot is completed, not doubled.
  const std::pair<std::string, std::string> cases[] = {
      {"/home/u/mysite", "/home/u/mysite.site"},     {"/home/u/mysite.site", "/home/u/mysite.site"},
      {"/home/u/mysite.txt", "/home/u/mysite.txt"},  {"/home/u/my.old.site", "/home/u/my.old.site"},
      {"/home/u/mysite.", "/home/u/mysite.site"},    {"/home/u/.hidden", "/home/u/.hidden.site"},
      {"/home/u.d/mysite", "/home/u.d/mysite.site"}, {"mysite", "mysite.site"},
  };
  for (const auto& [chosen, saved] : cases) EXPECT_EQ(WithSiteExtension(chosen), saved) << chosen;
}

TEST(SiteFileNameTest, DialogsStartInTheSiteFilesFolder) {
  EXPECT_EQ(SiteFolder("/home/u/sites/demo.site"), "/home/u/sites");
  // The root folder keeps its slash.
  EXPECT_EQ(SiteFolder("/demo.site"), "/");
  EXPECT_EQ(SiteFolder("demo.site"), "");
}

}  // namespace
}  // namespace tessarin
