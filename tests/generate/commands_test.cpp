/*
 * Runs the generate, mark and plan commands against small sites whose sources lie in a temporary
 * directory, with a settable clock and a user interface that records progress and can cancel at a
 * chosen event. Each test calls a command on the site's state, then compares three traces of it:
 * the recorded texts, the files on disk and the date stamps on the objects. Whether a page is due
 * follows from its Updated and Generated stamps, so the tests prepare and reset those with care.
 * Children are generated before their parent, which explains most of the expected orders.
 */
#include "generate/commands.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <ctime>
#include <filesystem>

#include "platform/atomicfile.h"
#include "support/tempdir.h"
#include "support/testsite.h"

namespace tessarin {
namespace {

using testing_support::TempDir;
using testing_support::TestSite;

struct CommandsTest : ::testing::Test {
  CommandsTest() {
    site.state.SiteOptions.SrcDir = dir.Path();
    site.AddType("Page", "tpl", "htm");
    site.AddType("Img", "gif");
    // a, b and c are due; up is up to date; b is a's child.
    for (const char* ref : {"a", "b", "up", "c"}) {
      WebObj& obj = site.Add(ref, std::string(ref) + ".tpl", "Page");
      obj.Updated = yesterday;
      obj.Generated = std::string(ref) == "up" ? yesterday : NeverDate();
      dir.Write(obj.Filename, "page\n");
      // The source is dated a day before Updated, so the file never looks newer than its object
      // and the stamps alone decide what is due.
      dir.SetModified(obj.Filename, ToTimeT(AddDays(yesterday, -1)));
    }
    site.Link("a", "b");
  }

  std::vector<std::string> Progress() const { return site.ui.ProgressTexts(); }

  TempDir dir;
  TestSite site;
  // Declared after site because its initialiser reads site.clock; members are initialised in
  // declaration order.
  DateTime yesterday = AddDays(site.clock.Now(), -1);
};

TEST_F(CommandsTest, GenerateObjectWorksThroughTheSelectionInRowOrder) {
  // A cancel flag left over from earlier must not stop a new command: the pages are still made,
  // and the flag is down at the end.
  site.state.fCancel = true;
  // The empty row is skipped, a brings in its child b first, and up is not due, which leaves c, b,
  // a.
  GenerateObjectCmd(site.state, {"c", "", "a", "up"});
  EXPECT_EQ(site.ui.ProgressCaptions(), std::vector<std::string>{"Tessarin - Generating"});
  EXPECT_EQ(Progress(), (std::vector<std::string>{"Getting Tokens", "Generating c.tpl", "Generating b.tpl",
                                                  "Generating a.tpl"}));
  EXPECT_TRUE(dir.Exists("c.htm"));
  EXPECT_FALSE(dir.Exists("up.htm"));
  EXPECT_EQ(site.Obj("up").Generated, yesterday);
  EXPECT_TRUE(site.state.fSiteChanged);
  EXPECT_FALSE(site.state.fCancel);
  EXPECT_FALSE(site.ui.Busy());
  EXPECT_FALSE(site.ui.ProgressShown());
}

TEST_F(CommandsTest, GenerateAllGoesThroughTheSiteOnceEachObjectIsDue) {
  GenerateAllCmd(site.state);
  EXPECT_EQ(Progress(), (std::vector<std::string>{"Getting Tokens", "Checking Timestamps", "Generating b.tpl",
                                                  "Generating a.tpl", "Generating c.tpl"}));
  for (const char* ref : {"a", "b", "c"}) EXPECT_EQ(site.Obj(ref).Generated, site.clock.Now()) << ref;

  // Nothing is due the second time: no file is written and no stamp moves.
  site.ui.Clear();
  // With the file gone but the stamps current, c still isn't made again: a missing output doesn't
  // make a page due.
  std::filesystem::remove(dir.Path("c.htm"));
  const DateTime first = site.clock.Now();
  // Moves the clock on by an hour (dates count in days), otherwise a second stamping of c would
  // equal the first and go unnoticed.
  site.clock.Set(first + 1.0 / 24);
  GenerateAllCmd(site.state);
  EXPECT_EQ(Progress(), (std::vector<std::string>{"Getting Tokens", "Checking Timestamps"}));
  EXPECT_FALSE(dir.Exists("c.htm"));
  EXPECT_EQ(site.Obj("c").Generated, first);
}

TEST_F(CommandsTest, OnlyARunOfManyPagesSweepsAKilledSavesTemporaries) {
  const std::string stale = dir.Write(".tsrAbC123", "left by a killed save");
  const auto age = [&] {
    // Counts back from the system's time rather than site.clock, a minute past the age limit. A
    // failed assertion in this lambda leaves only the lambda, not the test.
    const std::time_t old = std::time(nullptr) - kStaleTemporaryAge.count() - 60;
    const struct timespec times[2] = {{old, 0}, {old, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, stale.c_str(), times, 0), 0);
  };
  age();
  GenerateAllCmd(site.state);
  EXPECT_TRUE(dir.Exists(".tsrAbC123"));  // three pages

  // The first run stamped a, b and c, so these twenty pages are what is due in the second one.
  for (int i = 0; i < 20; ++i) {
    WebObj& obj = site.Add("m" + std::to_string(i), "m" + std::to_string(i) + ".tpl", "Page");
    obj.Updated = yesterday;
    dir.Write(obj.Filename, "page\n");
  }
  age();
  GenerateAllCmd(site.state);
  EXPECT_TRUE(dir.Exists("m19.htm"));
  EXPECT_FALSE(dir.Exists(".tsrAbC123"));
}

TEST_F(CommandsTest, CancelAtASelectedObjectStopsAfterIt) {
  // b is a's page, generated before a's Yield; c is left.
  site.ui.CancelAtEvent(2);
  GenerateAllCmd(site.state);
  EXPECT_EQ(Progress(), (std::vector<std::string>{"Getting Tokens", "Checking Timestamps", "Generating b.tpl",
                                                  "Generating a.tpl"}));
  EXPECT_EQ(site.Obj("c").Generated, NeverDate());
  EXPECT_TRUE(site.state.fSiteChanged);
  EXPECT_FALSE(site.ui.Busy());
}

// Cancel pressed while the pages below one selected object are made (as in Generate All of
// a site whose first object is the home page of all others) stops after the page in hand:
// the pages made so far are in place and stamped, no later page is made, and no temporary
// is left, whatever the batch.
TEST(CommandsCancel, CancelInsideOneObjectsTreeStopsAfterThePageInHand) {
  constexpr int kChildren = 30;
  // Batch 4 with cancel at 7 stops inside the second batch: its three finished pages must still be
  // put in place.
  for (const std::size_t batch : {std::size_t{1}, std::size_t{4}, kPagesPerBatch}) {
    for (const int cancelAt : {1, 7, kChildren}) {
      SCOPED_TRACE("batch " + std::to_string(batch) + ", cancel at event " + std::to_string(cancelAt));
      TempDir dir;
      TestSite site;
      site.state.SiteOptions.SrcDir = dir.Path();
      site.AddType("Page", "tpl", "htm");
      const DateTime yesterday = AddDays(site.clock.Now(), -1);
      for (int i = -1; i < kChildren; ++i) {
        const std::string ref = i < 0 ? "top" : "n" + std::to_string(i);
        WebObj& obj = site.Add(ref, ref + ".tpl", "Page");
        obj.Updated = yesterday;
        obj.Generated = NeverDate();
        dir.Write(ref + ".tpl", ref + "\n");
        if (i >= 0) site.Link("top", ref);
      }
      // Set once for both commands, which are expected to stop after the same page.
      site.ui.CancelAtEvent(cancelAt);
      for (const bool all : {true, false}) {
        if (all) {
          GenerateAllCmd(site.state, MakeTokenEngine, batch);
        } else {
          GenerateObjectCmd(site.state, {"top"}, MakeTokenEngine, batch);
        }
        for (int i = 0; i < kChildren; ++i) {
          const std::string ref = "n" + std::to_string(i);
          // Cancel at 7 leaves n0 to n6 made and n7 to n29 untouched.
          const bool made = i < cancelAt;
          EXPECT_EQ(site.Obj(ref).Generated, made ? site.clock.Now() : NeverDate()) << ref;
          EXPECT_EQ(dir.Exists(ref + ".htm"), made) << ref;
        }
        // Top comes after its children, so even a cancel at the thirtieth event, with every child
        // made, stops before it.
        EXPECT_EQ(site.Obj("top").Generated, NeverDate());
        EXPECT_FALSE(dir.Exists("top.htm"));
        for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
          EXPECT_EQ(entry.path().filename().string().rfind(kAtomicTempPrefix, 0), std::string::npos);
        EXPECT_TRUE(site.ui.MessageTexts().empty());
        // The second command starts from the same stamps: those made are not due again.
        for (int i = 0; i < kChildren; ++i) site.Obj("n" + std::to_string(i)).Generated = NeverDate();
        // Without this, files of the first command would satisfy the existence checks of the
        // second.
        for (int i = 0; i < cancelAt; ++i)
          std::filesystem::remove(dir.Path("n" + std::to_string(i) + ".htm"));
      }
    }
  }
}

TEST_F(CommandsTest, MarkCommandsStampTheSelection) {
  MarkUpdatedCmd(site.state, {"c", "", "nobody"});
  EXPECT_EQ(site.Obj("c").Updated, site.clock.Now());
  EXPECT_EQ(site.Obj("a").Updated, yesterday);
  EXPECT_TRUE(site.state.fSiteChanged);
  // Lowered so that the next command has to raise it itself.
  site.state.fSiteChanged = false;
  MarkGeneratedCmd(site.state, {"a", "up"});
  EXPECT_EQ(site.Obj("a").Generated, site.clock.Now());
  EXPECT_EQ(site.Obj("up").Generated, site.clock.Now());
  // Marking a doesn't reach its child b, unlike generating it.
  EXPECT_EQ(site.Obj("b").Generated, NeverDate());
  EXPECT_TRUE(site.state.fSiteChanged);
  EXPECT_TRUE(Progress().empty());
  EXPECT_FALSE(dir.Exists("a.htm"));
}

TEST_F(CommandsTest, PlansNameWhatWouldBeGeneratedAndChangeNothing) {
  EXPECT_EQ(PlanGenerateAll(site.state), (std::vector<std::string>{"b", "a", "c"}));
  // b is already planned as a's child, so its own row adds nothing; empty and unknown names are
  // passed over.
  EXPECT_EQ(PlanGenerateObject(site.state, {"c", "", "a", "b", "nobody"}),
            (std::vector<std::string>{"c", "b", "a"}));
  site.state.ProgramOptions.fGenerateChildren = false;
  EXPECT_EQ(PlanGenerateObject(site.state, {"a"}), std::vector<std::string>{"a"});
  EXPECT_EQ(site.Obj("a").Generated, NeverDate());
  EXPECT_EQ(site.Obj("up").Generated, yesterday);
  EXPECT_FALSE(dir.Exists("a.htm"));
  EXPECT_TRUE(Progress().empty());
  EXPECT_FALSE(site.state.fSiteChanged);
}

}  // namespace
}  // namespace tessarin
