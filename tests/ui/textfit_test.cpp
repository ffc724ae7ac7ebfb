/*
 * Uses ClippedTexts to check that captions fit their widgets. The first test proves that the
 * helper can find a clipped caption, since an empty result elsewhere would otherwise mean little.
 * The second builds the windows one after another on shared site state and expects an empty list
 * from each.
 */
#include "textfit.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <functional>
#include <memory>

#include "support/testsite.h"
#include "ui/dialogs/frmeditproject.h"
#include "ui/dialogs/frmhelpabout.h"
#include "ui/dialogs/frmoptionstessarin.h"
#include "ui/main/frmwebtool.h"
#include "ui/qtservices/frmgenerate.h"

namespace tessarin {
namespace {

using testing_support::ClippedTexts;
using testing_support::TestSite;

TEST(TextFit, TheWalkerFindsACaptionWiderThanItsWidget) {
  QWidget window;
  auto* label = new QLabel("Automatically before Install", &window);
  label->setObjectName("lblNarrow");
  label->setGeometry(0, 0, 20, 20);
  const auto clipped = ClippedTexts(window);
  ASSERT_EQ(clipped.size(), 1u);
  // Compares only the start of the report, because the pixel counts after it depend on the font.
  EXPECT_EQ(clipped[0].rfind("lblNarrow 'Automatically before Install' needs", 0), 0u) << clipped[0];
  // For a label this hint is the very width the helper asks for, and a width equal to the need
  // counts as fitting.
  label->resize(label->minimumSizeHint().width(), 20);
  EXPECT_TRUE(ClippedTexts(window).empty());
}

// Every window and dialog of the program, one line each.
TEST(TextFit, EveryCaptionOfEveryWindowIsFullyShown) {
  TestSite site;
  MemoryPasswordStore passwords;
  bool cancel = false;
  const struct {
    const char* name;
    std::function<QWidget*(QWidget* owner)> make;
  } windows[] = {
      {"frmEditProject", [&](QWidget* owner) { return new frmEditProject(site.state, {}, owner); }},
      {"frmOptionsTessarin", [&](QWidget* owner) { return new frmOptionsTessarin(site.state, owner); }},
      {"frmHelpAbout", [&](QWidget* owner) { return new frmHelpAbout(owner); }},
      {"frmGenerate",
       [&](QWidget* owner) {
         auto* progress = new frmGenerate("Tessarin - Generating", cancel, owner);
         // A long step text makes the label as wide as in real use.
         progress->Add("Generating news/archive-of-the-year.tpl");
         return progress;
       }},
  };
  frmWebTool window(site.state, passwords);
  EXPECT_EQ(ClippedTexts(window), std::vector<std::string>{}) << "frmWebTool without a site";
  window.SiteInit();
  site.Add("A", "a.htm");
  window.RefreshGrid();
  EXPECT_EQ(ClippedTexts(window), std::vector<std::string>{}) << "frmWebTool with a site";
  for (const auto& w : windows) {
    // The dialog is deleted before its owner and thereby leaves the owner's child list, so it is
    // not deleted twice.
    std::unique_ptr<QWidget> dialog(w.make(&window));
    EXPECT_EQ(ClippedTexts(*dialog), std::vector<std::string>{}) << w.name;
  }
}

}  // namespace
}  // namespace tessarin
