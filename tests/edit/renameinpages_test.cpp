/*
 * Follows a renamed reference into the source files that still hold its old name. ChangeRefNameCmd
 * changes the name in the site and notes the old and new names in a list; OfferReplaceInPages
 * takes that list, asks once and, if the user agrees, replaces the name in the pages found. The UI
 * is scripted: the new name is queued before the command that asks for it, and the answer before
 * the offer. The three steps of the second test build on each other, since each renames what the
 * last one left.
 */
#include "edit/renameinpages.h"

#include <gtest/gtest.h>

#include <tuple>

#include "model/renameref.h"
#include "support/tempdir.h"
#include "support/testsite.h"

namespace tessarin {
namespace {

using testing_support::TempDir;
using testing_support::TestSite;

// Pages p1 and p2 and the fragment $FOOT name $OLD; plain does not, and the image, though
// its bytes hold the name, is no page.
struct RenameInPagesTest : ::testing::Test {
  RenameInPagesTest() {
    site.state.SiteOptions.SrcDir = dir.Path();
    site.AddType("Page", "tpl", "htm");
    site.AddType("Include", "inc").fInclude = true;
    // This type has neither a generated extension nor fInclude, so notes is no page and is left
    // alone although it holds $OLD.
    site.AddType("Text", "txt");
    site.Add("$OLD", "", "Text").RefVal = "old";
    // The order of this list is the order in which the pages are reported later.
    for (const auto& [ref, file, type, text] :
         std::vector<std::tuple<const char*, const char*, const char*, const char*>>{
             {"p1", "p1.tpl", "Page", "a $OLD\n"},
             {"plain", "plain.tpl", "Page", "none\n"},
             {"$FOOT", "foot.inc", "Include", "- $OLD -\n"},
             {"notes", "notes.txt", "Text", "$OLD\n"},
             {"p2", "sub/p2.tpl", "Page", "$OLD and $OLD\n"},
             {"gone", "gone.tpl", "Page", ""}}) {
      site.Add(ref, file, type);
      // The object gone has no source file. The search must pass over it without a message.
      if (std::string(ref) != "gone") dir.Write(file, text);
    }
  }

  TempDir dir;
  TestSite site;
};

TEST_F(RenameInPagesTest, FindsThePagesAndFragmentsThatStillNameTheOldToken) {
  const std::vector<std::string> pages = PagesNaming(site.state, "$OLD");
  EXPECT_EQ(pages, (std::vector<std::string>{"p1", "$FOOT", "p2"}));
  // Pages are counted, not places: p2 names the token twice but adds 1 to the 3.
  EXPECT_EQ(StillUseText(pages, "$OLD"), "3 pages still use $OLD: p1, $FOOT, p2");
  EXPECT_EQ(StillUseText({"p1"}, "$OLD"), "1 page still uses $OLD: p1");
  EXPECT_TRUE(PagesNaming(site.state, "").empty());
  EXPECT_TRUE(site.ui.Messages().empty());
}

TEST_F(RenameInPagesTest, ChangeRefNameOffersToReplaceTheOldNameInThosePages) {
  const std::string question = "3 pages still use $OLD: p1, $FOOT, p2\n\nReplace $OLD with ";
  const std::string backups = " in them? Each file is kept as a backup first.";
  // Declined: nothing changes.
  std::vector<std::pair<std::string, std::string>> renames;
  // Queued first, because ChangeRefNameCmd asks for the new name while it runs.
  site.ui.QueueInput("$MID");
  ASSERT_TRUE(ChangeRefNameCmd(site.state, {"$OLD"}, &renames));
  site.ui.QueueAnswer(MsgAnswer::No);
  EXPECT_FALSE(OfferReplaceInPages(site.state, renames));
  ASSERT_EQ(site.ui.Messages().size(), 1u);
  EXPECT_EQ(site.ui.Messages()[0].text, question + "$MID" + backups);
  EXPECT_EQ(TempDir::Read(dir.Path("p1.tpl")), "a $OLD\n");
  EXPECT_FALSE(dir.Exists("p1.tpl.bak"));

  // No page names $MID: nothing is asked.
  site.ui.Clear();
  // Emptied before each step, so that the offer deals with the newest rename alone.
  renames.clear();
  site.ui.QueueInput("$OLD");
  ASSERT_TRUE(ChangeRefNameCmd(site.state, {"$MID"}, &renames));
  EXPECT_FALSE(OfferReplaceInPages(site.state, renames));
  EXPECT_TRUE(site.ui.Messages().empty());

  // Agreed: replaced with backups, the pages set updated; a line that named it twice keeps
  // the second, and that is told.
  site.ui.Clear();
  renames.clear();
  site.ui.QueueInput("$NEW");
  ASSERT_TRUE(ChangeRefNameCmd(site.state, {"$OLD"}, &renames));
  site.ui.QueueAnswer(MsgAnswer::Yes);
  EXPECT_TRUE(OfferReplaceInPages(site.state, renames));
  EXPECT_EQ(site.ui.UnusedAnswers(), 0u);
  std::vector<std::string> texts;
  for (const auto& message : site.ui.Messages()) texts.push_back(message.text);
  // One replacement per line gives 3 in 3 files. The second $OLD on p2's line stays, so a further
  // message names that page.
  EXPECT_EQ(texts, (std::vector<std::string>{question + "$NEW" + backups, "Replaced 3 occurences in 3 files",
                                             std::string("1 page still uses $OLD: p2") + kFirstInLineText}));
  EXPECT_EQ(TempDir::Read(dir.Path("p1.tpl")), "a $NEW\r\n");
  EXPECT_EQ(TempDir::Read(dir.Path("p1.tpl.bak")), "a $OLD\n");
  EXPECT_EQ(TempDir::Read(dir.Path("foot.inc")), "- $NEW -\r\n");
  EXPECT_EQ(TempDir::Read(dir.Path("sub/p2.tpl")), "$NEW and $OLD\r\n");
  EXPECT_EQ(TempDir::Read(dir.Path("notes.txt")), "$OLD\n");
  EXPECT_EQ(site.Obj("p2").Updated, site.clock.Now());
  // Pages whose files weren't changed keep their date.
  EXPECT_EQ(site.Obj("plain").Updated, 0);
}

}  // namespace
}  // namespace tessarin
