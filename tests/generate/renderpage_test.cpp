/*
 * Checks page rendering in memory against page generation on disk. The first test renders the
 * whole demo site through one shared engine, then runs the generate command and compares bytes;
 * the second builds a small site by hand to pin the outcome, the failure text and the paths of a
 * result. In both, the tokens are gathered after the last object is in place, because the engine
 * works from that gathered set.
 */
#include "generate/renderpage.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "generate/commands.h"
#include "generate/tokenengine.h"
#include "generate/tokens.h"
#include "model/siteops.h"
#include "store/passwordstore.h"
#include "store/sitefile.h"
#include "store/startup.h"
#include "support/democopy.h"
#include "support/tempdir.h"
#include "support/testsite.h"

namespace tessarin {
namespace {

using testing_support::TempDir;
using testing_support::TestSite;

// Every page of the demo rendered in memory, with one engine for the site, is byte for byte
// the file that Generate All then writes for it.
TEST(RenderPage, EveryDemoPageIsTheFileGenerateWrites) {
  TempDir dir;
  const testing_support::DemoCopy demo = testing_support::CopyDemo(dir);
  TestSite site;
  AppState& state = site.state;
  InitProgramState(state, demo.appDir);
  LoadProgramFiles(state);
  SiteInit(state);
  MemoryPasswordStore passwords;
  ASSERT_EQ(OpenFile(state, demo.siteFile, passwords).outcome, OpenOutcome::Loaded);

  // One engine serves the whole loop, so anything wrongly carried over from one page to the next
  // would show up as a byte difference below.
  TokenEngine engine(state, GatherTokens(state));
  std::vector<RenderedPage> pages;
  for (int i = 1; i <= state.SiteObjects.NoOfObjects(); ++i) {
    RenderedPage rendered = RenderPage(state, state.SiteObjects.Item(i), engine);
    if (rendered.outcome == RenderedPage::Outcome::NotAPage) continue;
    EXPECT_TRUE(rendered.Ok()) << rendered.failure;
    pages.push_back(std::move(rendered));
  }
  // Objects that make no page are skipped above, so without this minimum the comparison could pass
  // with nothing compared.
  ASSERT_GE(pages.size(), 4U);
  EXPECT_EQ(site.ui.MessageTexts(), std::vector<std::string>());

  // The command runs after the rendering, so the bytes held in pages cannot come from the files it
  // writes.
  GenerateAllCmd(state);
  EXPECT_EQ(site.ui.MessageTexts(), std::vector<std::string>());
  for (const RenderedPage& page : pages) {
    SCOPED_TRACE(page.generatedPath);
    EXPECT_EQ(page.bytes, TempDir::Read(page.generatedPath));
  }
}

// What the renderer reports for a page it cannot make, and for objects that make no page.
TEST(RenderPage, FailuresAndObjectsThatMakeNoPage) {
  TempDir dir;
  TestSite site;
  site.state.SiteOptions.SrcDir = dir.Path();
  site.AddType("Page", "tpl", "htm");
  site.AddType("Img", "gif");
  // This type has an output extension like a page type, but its Generator is set, and that alone
  // must keep its object from being rendered as a page.
  site.AddType("Run", "src", "out").Generator = dir.Path("gen");
  WebObj& missing = site.Add("missing", "none.tpl", "Page");
  WebObj& image = site.Add("image", "a.gif", "Img");
  WebObj& generated = site.Add("generated", "b.src", "Run");
  dir.Write("page.tpl", "%desc% %date%\n");
  WebObj& page = site.Add("page", "page.tpl", "Page");
  page.Name = "Home";
  TokenEngine engine(site.state, GatherTokens(site.state));

  const RenderedPage failed = RenderPage(site.state, missing, engine);
  EXPECT_EQ(failed.outcome, RenderedPage::Outcome::Failed);
  EXPECT_EQ(failed.failure, "An error occured trying to make " + dir.Path("none.htm") + ". Check that " +
                                dir.Path("none.tpl") + " exists.");
  EXPECT_EQ(failed.bytes, "");
  for (WebObj* obj : {&image, &generated})
    EXPECT_EQ(RenderPage(site.state, *obj, engine).outcome, RenderedPage::Outcome::NotAPage) << obj->RefName;
  const RenderedPage made = RenderPage(site.state, page, engine);
  // %desc% is filled from Name and %date% from the test clock, and the template's "\n" comes out
  // as "\r\n".
  EXPECT_EQ(made.bytes, "Home " + DateText(site.clock.Now()) + "\r\n");
  EXPECT_EQ(made.sourcePath, dir.Path("page.tpl"));
  EXPECT_EQ(made.generatedPath, dir.Path("page.htm"));
  // Rendering only reports where the page would go; it must not create the file.
  EXPECT_FALSE(std::filesystem::exists(dir.Path("page.htm")));
}

}  // namespace
}  // namespace tessarin
