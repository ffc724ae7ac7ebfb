// Tools > Live Preview: the preview server inside the window, on the site in memory.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <chrono>
#include <filesystem>
#include <future>

#include "lifecycle_fixture.h"
#include "model/siteops.h"
#include "support/previewclient.h"
#include "support/recordingstarter.h"

namespace tessarin {
namespace {

using testing_support::HttpReply;
using testing_support::LifeCycleTest;
using testing_support::RecordingStarter;
using testing_support::WithoutScript;

class LivePreviewTest : public LifeCycleTest {
 protected:
  void SetUp() override {
    LifeCycleTest::SetUp();
    window.Load(appDir, demoSite);
    window.UseStarter(starter);
    ASSERT_GT(RowOf("$HOME"), 0);
    window.grdSite->SetCurrent(RowOf("$HOME"), kColRef);
  }

  // A request from another thread while the window's thread goes on handling its events,
  // as it does while the program runs; the window's thread answers it. Bounded by the
  // client's own time limit.
  HttpReply FetchWhileRunning(const std::string& path) {
    const std::string url = window.LivePreview()->Address() + path.substr(1);
    std::future<HttpReply> reply =
        std::async(std::launch::async, [url] { return testing_support::Fetch(url); });
    while (reply.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return reply.get();
  }

  RecordingStarter starter;
};

TEST_F(LivePreviewTest, ServesTheSiteInMemoryOpensTheCurrentPageAndShowsTheAddress) {
  ASSERT_TRUE(window.mnuToolsLivePreview->isEnabled());
  window.mnuToolsLivePreview->trigger();
  ASSERT_NE(window.LivePreview(), nullptr);
  EXPECT_TRUE(window.mnuToolsLivePreview->isChecked());
  const std::string address = window.LivePreview()->Address();
  EXPECT_EQ(window.lblPreview->text().toStdString(), "Live Preview: " + address);
  EXPECT_TRUE(window.lblPreview->isVisibleTo(&window));
  const std::string browser = ProgramOnPath("xdg-open");
  if (!browser.empty()) {
    EXPECT_EQ(starter.starts, (std::vector<RecordingStarter::Launch>{{browser, address + "index.htm"}}));
  }

  const HttpReply before = FetchWhileRunning("/about.htm");
  EXPECT_EQ(before.status, 200);
  EXPECT_NE(before.body.find("<a class='page' href='index.htm'>Home</a>"), std::string::npos);

  // Changed in memory and not saved: the next request shows it, also an object added.
  GetObj(site.state, "$HOME")->RefVal = "<b>Home, unsaved</b>";
  WebObj& added = site.state.SiteObjects.AppendFresh();
  added.RefName = "$ADDED";
  added.Filename = "logo.gif";
  added.ObjType = "GIF Image";
  added.RefVal = "<i>added</i>";
  testing_support::WriteFile(srcDir + "/about.tpl", "$HOME $ADDED");
  const HttpReply after = FetchWhileRunning("/about.htm");
  EXPECT_EQ(WithoutScript(after.body), "<b>Home, unsaved</b> <i>added</i>\r\n");
  EXPECT_TRUE(Messages().empty());

  // Chosen again, it stops.
  window.mnuToolsLivePreview->trigger();
  EXPECT_EQ(window.LivePreview(), nullptr);
  EXPECT_FALSE(window.mnuToolsLivePreview->isChecked());
  EXPECT_FALSE(window.lblPreview->isVisibleTo(&window));
  // Another test's server may take the freed port at once: whatever answers there now is not
  // this site's server.
  const HttpReply stopped = testing_support::Fetch(address + "about.htm");
  EXPECT_TRUE(stopped.status == 0 || stopped.body.find("Home, unsaved") == std::string::npos) << stopped.body;
}

TEST_F(LivePreviewTest, AChangedFileReloadsThePageAlsoInASourceDirectoryChosenWhileItRuns) {
  window.mnuToolsLivePreview->trigger();
  ASSERT_NE(window.LivePreview(), nullptr);
  const std::string moved = dir.Path("moved");
  std::filesystem::copy(srcDir, moved, std::filesystem::copy_options::recursive);
  site.state.SiteOptions.SrcDir = moved;  // as the site options dialog's Ok sets it
  const HttpReply page = FetchWhileRunning("/about.htm");
  ASSERT_EQ(page.status, 200);
  const std::string stream = window.LivePreview()->Address() + ".tessarin/events/about.htm?since=" +
                             std::to_string(testing_support::MadeAt(page.body));
  std::future<bool> reload =
      std::async(std::launch::async, [stream] { return testing_support::AwaitReload(stream); });
  testing_support::WriteFile(moved + "/about.tpl", "moved and changed");
  while (reload.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  EXPECT_TRUE(reload.get());
  EXPECT_EQ(WithoutScript(FetchWhileRunning("/about.htm").body), "moved and changed\r\n");
}

TEST_F(LivePreviewTest, ClosingTheSiteStopsTheServer) {
  window.mnuToolsLivePreview->trigger();
  ASSERT_NE(window.LivePreview(), nullptr);
  const std::string address = window.LivePreview()->Address();
  testing_support::WriteFile(srcDir + "/about.tpl", "served before closing");
  ASSERT_EQ(WithoutScript(FetchWhileRunning("/about.htm").body), "served before closing\r\n");
  window.SiteInit();  // what New Site and Open Site do to the open site
  EXPECT_EQ(window.LivePreview(), nullptr);
  EXPECT_FALSE(window.mnuToolsLivePreview->isChecked());
  // Another test's server may take the freed port at once: whatever answers there now is not
  // this site's server.
  const HttpReply stopped = testing_support::Fetch(address + "about.htm");
  EXPECT_TRUE(stopped.status == 0 || stopped.body.find("served before closing") == std::string::npos)
      << stopped.body;
}

}  // namespace
}  // namespace tessarin
