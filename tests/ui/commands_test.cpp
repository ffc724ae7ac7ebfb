#include <filesystem>

#include "lifecycle_fixture.h"
#include "model/siteops.h"

namespace tessarin {
namespace {

using testing_support::LifeCycleTest;

class CommandsTest : public LifeCycleTest {
 protected:
  void SetUp() override {
    LifeCycleTest::SetUp();
    window.Load(appDir, demoSite);
    ASSERT_TRUE(Messages().empty());
  }
  // The roots of the demo, collapsed: $HOME, $HEADER, $NEWMARK, $UPDMARK.
  void Select(int from, int to) {
    window.grdSite->HighLightRow(from, false);
    window.grdSite->HighLightRow(to, true);
  }
  std::string Shown(int row, int col) { return window.grdSite->Grid()->CellText(row, col); }
  const std::string now = FromQ(GridDateText(site.clock.Now()));
};

TEST_F(CommandsTest, GenerateObjectGeneratesTheSelectedPageAndRedraws) {
  Select(1, 1);
  window.mnuToolsGeneratePage->trigger();
  EXPECT_TRUE(std::filesystem::exists(srcDir + "/index.htm"));
  EXPECT_EQ(GetObj(site.state, "$HOME")->Generated, site.clock.Now());
  EXPECT_EQ(Shown(1, kColGenerated), now);
  EXPECT_EQ(site.ui.ProgressCaptions(), (std::vector<std::string>{"Tessarin - Generating"}));
  EXPECT_FALSE(site.ui.ProgressShown());
  EXPECT_TRUE(site.state.fSiteChanged);
}

TEST_F(CommandsTest, MarkingStampsOnlyTheSelectedRowsObjects) {
  Select(3, 2);
  window.mnuToolsUpdated->trigger();
  EXPECT_EQ(GetObj(site.state, "$HEADER")->Updated, site.clock.Now());
  EXPECT_EQ(GetObj(site.state, "$NEWMARK")->Updated, site.clock.Now());
  EXPECT_NE(GetObj(site.state, "$HOME")->Updated, site.clock.Now());
  EXPECT_EQ(Shown(2, kColUpdated), now);
  Select(4, 4);
  window.mnuToolsGenerated->trigger();
  EXPECT_EQ(GetObj(site.state, "$UPDMARK")->Generated, site.clock.Now());
  EXPECT_NE(GetObj(site.state, "$NEWMARK")->Generated, site.clock.Now());
  EXPECT_EQ(Shown(4, kColGenerated), now);
}

TEST_F(CommandsTest, GenerateAllAndTheToolbarButtonReachEveryDuePage) {
  window.mnuToolsGenerateAll->trigger();
  for (const char* page : {"/index.htm", "/about.htm", "/news/2026.htm", "/news/archive.htm"}) {
    EXPECT_TRUE(std::filesystem::exists(srcDir + page)) << page;
  }
  EXPECT_TRUE(site.state.fSiteChanged);

  std::filesystem::remove(srcDir + "/index.htm");
  GetObj(site.state, "$HOME")->Generated = NeverDate();
  Select(1, 1);
  window.imgTbGen->clicked();
  EXPECT_TRUE(std::filesystem::exists(srcDir + "/index.htm"));
}

TEST_F(CommandsTest, InstallingByCopyBringsGeneratedFilesToTheTarget) {
  window.mnuToolsGenerateAll->trigger();
  Select(3, 3);
  window.mnuToolsInstallObject->trigger();
  EXPECT_TRUE(std::filesystem::exists(targetDir + "/new.gif"));
  EXPECT_FALSE(std::filesystem::exists(targetDir + "/index.htm"));
  EXPECT_EQ(Shown(3, kColUploaded), now);
  EXPECT_EQ(site.ui.ProgressCaptions().back(), "Tessarin - Installing");

  window.imgTbInstall->clicked();  // the same selection again: nothing left to do
  window.mnuToolsInstallAll->trigger();
  for (const char* file : {"/index.htm", "/about.htm", "/news/2026.htm", "/logo.gif", "/news/photo.png"}) {
    EXPECT_TRUE(std::filesystem::exists(targetDir + file)) << file;
  }
  EXPECT_EQ(Shown(1, kColUploaded), now);
  EXPECT_TRUE(Messages().empty());
}

}  // namespace
}  // namespace tessarin
