// The site settings kept beside the site file.
#include "store/siteextras.h"

#include <gtest/gtest.h>

#include "store/sitefile.h"
#include "support/tempdir.h"
#include "support/testsite.h"

namespace tessarin {
namespace {

using testing_support::TempDir;
using testing_support::TestSite;

class SiteExtrasTest : public ::testing::Test {
 protected:
  // One object is enough: these tests look at the options, and path names the site file that the
  // extras file is placed beside.
  SiteExtrasTest() {
    site.Add("HOME", "index.htm");
    path = dir.Path("s.site");
  }

  bool Reopened() {
    TestSite reread;
    // Set to true beforehand so that a false result proves that OpenFile cleared the option and
    // did not just leave it alone.
    reread.state.SiteOptions.fCheckLinks = true;
    EXPECT_EQ(OpenFile(reread.state, path, passwords).outcome, OpenOutcome::Loaded);
    return reread.state.SiteOptions.fCheckLinks;
  }

  TestSite site;
  TempDir dir;
  MemoryPasswordStore passwords;
  std::string path;
};

TEST_F(SiteExtrasTest, TheOptionLivesBesideTheSiteFileWhoseBytesStayTheSame) {
  ASSERT_EQ(CloseFile(site.state, path, passwords), SaveOutcome::Saved);
  const std::string without = TempDir::Read(path);
  // With both options off there is no extras file at all, only the site file.
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{"s.site"});
  EXPECT_FALSE(Reopened());

  site.state.SiteOptions.fCheckLinks = true;
  ASSERT_EQ(CloseFile(site.state, path, passwords), SaveOutcome::Saved);
  EXPECT_EQ(TempDir::Read(path), without);
  EXPECT_EQ(TempDir::Read(SiteExtrasPath(path)), "\"CheckLinksBeforeInstalling\",#TRUE#\r\n");
  EXPECT_TRUE(Reopened());
  // SiteFileHolds looks at the extras too. Below, only fCheckLinks changes and the site text stays
  // the same, yet the answer turns to false.
  EXPECT_TRUE(SiteFileHolds(site.state, path, SiteText(site.state)));

  site.state.SiteOptions.fCheckLinks = false;
  EXPECT_FALSE(SiteFileHolds(site.state, path, SiteText(site.state)));
  ASSERT_EQ(CloseFile(site.state, path, passwords), SaveOutcome::Saved);
  // Saving with the option off again removes the extras file; a leftover one would switch the
  // option back on at the next opening.
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{"s.site"});
  EXPECT_FALSE(Reopened());
}

TEST_F(SiteExtrasTest, TheServerCheckBeforeInstallAllIsKeptToo) {
  site.state.SiteOptions.fCheckServer = true;
  ASSERT_EQ(CloseFile(site.state, path, passwords), SaveOutcome::Saved);
  // Only options that are on get a line, so the link check is missing here and reads back as
  // false.
  EXPECT_EQ(TempDir::Read(SiteExtrasPath(path)), "\"CheckServerBeforeInstallAll\",#TRUE#\r\n");
  TestSite reread;
  ASSERT_EQ(OpenFile(reread.state, path, passwords).outcome, OpenOutcome::Loaded);
  EXPECT_TRUE(reread.state.SiteOptions.fCheckServer);
  EXPECT_FALSE(reread.state.SiteOptions.fCheckLinks);
}

TEST_F(SiteExtrasTest, UnknownOrDamagedLinesArePassedOver) {
  ASSERT_EQ(CloseFile(site.state, path, passwords), SaveOutcome::Saved);
  // An unknown name before the known line and a broken line after it do no harm. A number where a
  // flag belongs leaves the option off, as does an empty file, and the site still opens in each
  // case.
  const struct {
    const char* text;
    bool checkLinks;
  } cases[] = {
      {"\"Later\",\"x\"\r\n\"CheckLinksBeforeInstalling\",#TRUE#\r\n", true},
      {"\"CheckLinksBeforeInstalling\",#TRUE#\r\n\"Later\"", true},
      {"\"CheckLinksBeforeInstalling\",7\r\n", false},
      {"", false},
  };
  for (const auto& c : cases) {
    dir.Write("s.site.options", c.text);
    EXPECT_EQ(Reopened(), c.checkLinks) << c.text;
  }
}

}  // namespace
}  // namespace tessarin
