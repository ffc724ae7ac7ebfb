/*
 * Checks how a new object's file is made from a template that the user picks. TypeFileFilter
 * builds the filter of the file dialog, CopyTemplate shows that dialog and copies the choice into
 * the site's source directory, and CopyTemplateFrom does the copy for a path already known and
 * reports a failure in a message.
 */
#include "model/templatecopy.h"

#include <gtest/gtest.h>

#include "platform/paths.h"
#include "support/tempdir.h"
#include "support/testsite.h"

namespace tessarin {
namespace {

using testing_support::TempDir;
using testing_support::TestSite;

TEST(TypeFileFilter, OffersTheTypesOwnFilesFirst) {
  EXPECT_EQ(TypeFileFilter("Page", "tpl"),
            "Page (*.tpl)|*.tpl|All Files (*.*)|*.*|Gif Files (*.gif)|*.gif|Hyper Text Files (*.hts)|*.hts");
  EXPECT_EQ(TypeFileFilter("", ""),
            " (*.)|*.|All Files (*.*)|*.*|Gif Files (*.gif)|*.gif|Hyper Text Files (*.hts)|*.hts");
}

class CopyTemplateTest : public ::testing::Test {
 protected:
  CopyTemplateTest() {
    site.state.SiteOptions.SrcDir = dir.Path("src");
    site.AddType("Page", "tpl");
    site.AddType("Folder", "");
    // The length is given because the text contains a zero byte, at which a plain literal would
    // end. Together with \r\n it shows that the copy keeps every byte.
    templ = dir.Write("templates/page.tpl", std::string("<html>\0\r\n", 9));
    // This file is there for its directory: a copy fails when the target directory is missing.
    dir.Write("src/keep", "");
  }
  TempDir dir;
  TestSite site;
  std::string templ;
};

TEST_F(CopyTemplateTest, TheChosenFileIsCopiedToTheObjectsFile) {
  site.ui.QueueFile(templ);
  CopyTemplate(site.state, "new.tpl", "Page");
  ASSERT_EQ(site.ui.FileDialogs().size(), 1u);
  EXPECT_EQ(site.ui.FileDialogs()[0].filter, TypeFileFilter("Page", "tpl"));
  EXPECT_EQ(site.ui.FileDialogs()[0].mode, FileDialogMode::Open);
  EXPECT_EQ(TempDir::Read(dir.Path("src/new.tpl")), TempDir::Read(templ));
  EXPECT_TRUE(site.ui.Messages().empty());
}

TEST_F(CopyTemplateTest, AFolderShowsNoDialogAndNoChoiceCopiesNothing) {
  CopyTemplate(site.state, "pics", "Folder");
  EXPECT_TRUE(site.ui.FileDialogs().empty());
  // An empty file name stands for a dialog closed without a choice.
  site.ui.QueueFile("");
  CopyTemplate(site.state, "new.tpl", "Page");
  EXPECT_EQ(site.ui.FileDialogs().size(), 1u);
  EXPECT_FALSE(std::filesystem::exists(dir.Path("src/new.tpl")));
  EXPECT_TRUE(site.ui.Messages().empty());
}

TEST_F(CopyTemplateTest, AFailedCopyIsReported) {
  struct Case {
    std::string chosen, target;
  };
  const Case cases[] = {
      {dir.Path("templates/missing.tpl"), "new.tpl"},
      {dir.Path("templates"), "new.tpl"},    // a directory is not copied
      {templ, "nodir\\new.tpl"},             // the target's directory is missing
      {templ, "..\\templates\\escape.tpl"},  // the target leads out of the source directory
  };
  for (const Case& c : cases) {
    // All rows share the site of the fixture, so the messages of the previous row must go before
    // counting.
    site.ui.Clear();
    EXPECT_FALSE(CopyTemplateFrom(site.state, c.chosen, c.target)) << c.target;
    ASSERT_EQ(site.ui.Messages().size(), 1u);
    const std::string target = dir.Path("src") + "/" + ToNativePath(c.target);
    EXPECT_EQ(site.ui.Messages()[0].text, "Could not copy " + c.chosen + " to " + target);
    EXPECT_EQ(site.ui.Messages()[0].style, MsgStyle::Exclamation);
  }
  // The directory templates exists, so only the check on the target path keeps this file from
  // being written.
  EXPECT_FALSE(std::filesystem::exists(dir.Path("templates/escape.tpl")));
}

}  // namespace
}  // namespace tessarin
