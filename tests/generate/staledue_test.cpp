/*
 * Tests how the program decides that an object must be generated again, and the reason it gives.
 * Generation records which objects each page used, and a later plan compares the time of
 * generation with source files, attributes and the recorded uses. StaleSite builds a site,
 * generates it at one time and moves the clock on, so a test only has to make one change and ask
 * for the plan. The last tests cover the record itself: losing it, building it again, and refusing
 * a damaged one.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "edit/search.h"
#include "generate/commands.h"
#include "generate/generationplan.h"
#include "model/duereason.h"
#include "model/pageuses.h"
#include "model/plannedstamps.h"
#include "model/renameref.h"
#include "store/passwordstore.h"
#include "store/sitefile.h"
#include "support/tempdir.h"
#include "support/testsite.h"

namespace tessarin {
namespace {

using testing_support::TempDir;
using testing_support::TestSite;

// A site of four pages around two include fragments: $HEADER's file names the fragment
// $LOGO, and the pages use $HEADER (head), $LOGO directly (logo), the object $NOTE (note), or
// nothing (plain). Every file is older than the first generation; the clock then moves on.
struct StaleSite {
  // The order matters: files and objects get stamps from before start, generation runs at start,
  // and only then does the clock move to later. A change stamped later is therefore newer than the
  // generation, while everything else is older.
  StaleSite() {
    site.state.SiteOptions.SrcDir = dir.Path();
    site.AddType("Page", "tpl", "htm");
    site.AddType("Include", "inc").fInclude = true;
    site.AddType("Note", "");
    AddFile("$HEADER", "header.inc", "Include", "<h1>$LOGO</h1>\n");
    AddFile("$LOGO", "logo.inc", "Include", "[logo]\n");
    site.Add("$NOTE", "", "Note").RefVal = "a note";
    AddFile("#head", "head.tpl", "Page", "$HEADER body\n");
    AddFile("#logo", "logo.tpl", "Page", "$LOGO only\n");
    AddFile("#note", "note.tpl", "Page", "see $NOTE\n");
    AddFile("#plain", "plain.tpl", "Page", "nothing\n");
    // Adding the objects does not give them the past stamps the tests need, so both dates are set
    // two days back here, before the generation.
    for (int i = 1; i <= site.state.SiteObjects.NoOfObjects(); ++i) {
      WebObj& obj = site.state.SiteObjects.Item(i);
      obj.CrDate = obj.Updated = AddDays(start, -2);
    }
    GenerateAllCmd(site.state);
    site.clock.Set(later);
  }

  void AddFile(const std::string& ref, const std::string& name, const std::string& type,
               const std::string& text) {
    site.Add(ref, name, type);
    Touch(name, text, AddDays(start, -1));
  }

  // Writes a file with the given modification time.
  void Touch(const std::string& name, const std::string& text, DateTime when) const {
    // Writing stamps the file with the real time, so the chosen time has to be set after it.
    dir.Write(name, text);
    Age(name, when);
  }

  // Judges the object at the site's current time, which is later once the constructor has run.
  std::string Reason(const std::string& ref) {
    return RegenerateReason(site.state, site.Obj(ref), PlannedStamps(site.state.Now()));
  }

  // Sets a file's modification time, keeping its bytes.
  void Age(const std::string& name, DateTime when) const { dir.SetModified(name, ToTimeT(when)); }

  // Members are initialised in this order and build on one another: start reads the clock inside
  // site, later needs start, and laterText needs later. Moving one above what it reads would use a
  // value that does not exist yet.
  TempDir dir;
  TestSite site;
  MemoryPasswordStore passwords;
  DateTime start = site.clock.Now();
  DateTime later = start + 1.0 / 24;
  // The first sixteen characters of the ISO form are the date and the time to the minute, which is
  // how the reasons show it.
  std::string laterText = FormatIso(later).substr(0, 16);
};

TEST(StaleDueTest, NothingIsDueRightAfterGenerationAndEachPageKeepsWhatItUsed) {
  StaleSite s;
  EXPECT_EQ(s.site.Obj("#head").Generated, s.start);
  EXPECT_EQ(PlanGenerateAll(s.site.state), std::vector<std::string>{});
  const PageUses& uses = s.site.state.Uses;
  // Gives an empty list both for a page without a record and for a page that used nothing, so the
  // tests check Find for null separately where the difference counts.
  const auto names = [&uses](const std::string& page) {
    std::vector<std::string> used;
    if (const std::vector<int>* numbers = uses.Find(page)) {
      for (const int number : *numbers) used.push_back(uses.NameOf(number));
    }
    return used;
  };
  ASSERT_NE(uses.Find("#head"), nullptr);
  // The page's source names only $HEADER; $LOGO is recorded because the header's text brings it
  // in.
  EXPECT_EQ(names("#head"), (std::vector<std::string>{"$HEADER", "$LOGO"}));
  EXPECT_EQ(names("#note"), std::vector<std::string>{"$NOTE"});
  // A page that uses nothing still has a record, an empty one. A missing record would mean that
  // its uses are unknown.
  ASSERT_NE(uses.Find("#plain"), nullptr);
  EXPECT_EQ(names("#plain"), std::vector<std::string>{});
}

TEST(StaleDueTest, APageIsDueWhenWhatItUsesChanged) {
  struct Case {
    const char* what;
    std::function<void(StaleSite&)> change;
    std::vector<std::string> due;
    std::string lastReason;  // of the last object due, "" for the header's update
  };
  // An object marked as updated is due itself, along with the pages that use it, as $HEADER is in
  // the first two cases. A fragment's file changed from outside makes only pages due: logo.inc
  // reaches #logo directly and #head through $HEADER, and neither fragment is listed.
  const std::vector<Case> cases = {
      {"header marked updated",
       [](StaleSite& s) { MarkUpdatedCmd(s.site.state, {"$HEADER"}); },
       {"$HEADER", "#head"},
       ""},
      {"replace in the header's file",
       [](StaleSite& s) {
         ReplaceRun run(s.site.state, "h1", "h2");
         ReplaceInFiles(run, nullptr);
         // The site's clock stands before the real one that stamped the rewritten file.
         s.Age("header.inc", s.later);
       },
       {"$HEADER", "#head"},
       ""},
      {"outside edit of a source",
       [](StaleSite& s) { s.Touch("plain.tpl", "edited\n", s.later); },
       {"#plain"},
       "source changed"},
      {"a fragment inside a fragment",
       [](StaleSite& s) { s.Touch("logo.inc", "[new]\n", s.later); },
       {"#head", "#logo"},
       "uses $LOGO, file changed"},
      {"attributes of a used object",
       [](StaleSite& s) { s.site.Obj("$NOTE").AttrUpdated = s.later; },
       {"#note"},
       "uses $NOTE, attributes updated "},
      {"rename of a used object",
       [](StaleSite& s) { RenameRef(s.site.state, "$NOTE", "$REMARK"); },
       {"#note"},
       "uses $NOTE, no longer in the site"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new site for each case keeps one change from adding to the next plan.
    StaleSite s;
    c.change(s);
    EXPECT_EQ(PlanGenerateAll(s.site.state), c.due);
    // The table cannot hold the time, which is known only once the site exists. An empty reason
    // stands for the header's text, and a reason ending in "updated " gets the time added here.
    std::string reason = c.lastReason.empty() ? "uses $HEADER, updated " + s.laterText : c.lastReason;
    if (reason.ends_with("updated ")) reason += s.laterText;
    EXPECT_EQ(s.Reason(c.due.back()), reason);
    // This generation runs at later, the same time the changed files carry, so a file exactly as
    // old as its generation must not count as changed. The rename must settle too, rather than
    // leave #note due for an object that is gone.
    GenerateAllCmd(s.site.state);
    EXPECT_EQ(PlanGenerateAll(s.site.state), std::vector<std::string>{});
  }
}

TEST(StaleDueTest, TheGridRowsOfDueObjectsCarryTheReason) {
  StaleSite s;
  for (int i = 1; i <= s.site.state.SiteObjects.NoOfObjects(); ++i) {
    WebObj& obj = s.site.state.SiteObjects.Item(i);
    // Makes each object look installed right after its generation, so that only the two changes
    // below can give a row a reason.
    obj.Uploaded = obj.Generated;
  }
  s.Touch("logo.tpl", "$LOGO edited\n", s.later);
  // An upload older than the generation leaves the page up to date but not installed, which is a
  // reason of its own.
  s.site.Obj("#plain").Uploaded = AddDays(s.start, -1);
  std::vector<GridRow> rows = {{}, {}, {}, {}};
  rows[0].RefName = "#head";
  rows[1].RefName = "#logo";
  rows[2].RefName = "#plain";
  rows[3].RefName = "#note";
  // Text from an earlier call must be cleared when the object is not due.
  rows[3].Due = "left from before";
  MarkDueRows(s.site.state, rows);
  std::vector<std::string> due;
  for (const GridRow& row : rows) due.push_back(row.Due);
  EXPECT_EQ(due, (std::vector<std::string>{"", "source changed", "generated, not installed", ""}));
}

TEST(StaleDueTest, WithoutTheRecordAFragmentChangeMakesEveryPageDue) {
  StaleSite s;
  const std::string sitePath = s.dir.Path("site.wts");
  ASSERT_EQ(CloseFile(s.site.state, sitePath, s.passwords), SaveOutcome::Saved);
  const std::string depsPath = s.dir.Path(".site.wts.deps");
  ASSERT_TRUE(s.dir.Exists(".site.wts.deps"));
  ASSERT_EQ(::unlink(depsPath.c_str()), 0);
  // The uses are held in memory as well as in the file, so both have to go before the site is
  // opened again.
  s.site.state.Uses.Clear();
  SiteInit(s.site.state);
  ASSERT_EQ(OpenFile(s.site.state, sitePath, s.passwords).outcome, OpenOutcome::Loaded);
  EXPECT_TRUE(s.site.state.Uses.Empty());
  // A missing record alone makes nothing due; it only matters once a fragment changes.
  EXPECT_EQ(PlanGenerateAll(s.site.state), std::vector<std::string>{});
  s.Touch("header.inc", "<h1>changed</h1>\n", s.later);
  // Without a record nobody knows which pages use $HEADER, so even #plain, which uses nothing, has
  // to be made again. The reason then names the fragment instead of claiming a use.
  EXPECT_EQ(PlanGenerateAll(s.site.state), (std::vector<std::string>{"#head", "#logo", "#note", "#plain"}));
  EXPECT_EQ(s.Reason("#plain"), "fragment $HEADER changed");
  // The generation builds the record again, and it is saved with the site.
  GenerateAllCmd(s.site.state);
  ASSERT_NE(s.site.state.Uses.Find("#head"), nullptr);
  ASSERT_EQ(CloseFile(s.site.state, sitePath, s.passwords), SaveOutcome::Saved);
  PageUses read;
  ReadPageUses(sitePath, read);
  EXPECT_EQ(read.Text(), s.site.state.Uses.Text());
  ASSERT_NE(read.Find("#head"), nullptr);
  // The new header text no longer names $LOGO, so the rebuilt record holds one use where the first
  // held two.
  ASSERT_EQ(read.Find("#head")->size(), 1u);
  EXPECT_EQ(read.NameOf(read.Find("#head")->front()), "$HEADER");
}

TEST(StaleDueTest, ARecordThatCannotBeReadIsNone) {
  PageUses uses;
  uses.Record("p", {"$A", "$B"});
  uses.Record("q", {});
  const std::string text = uses.Text();
  EXPECT_EQ(text, "tessarin-deps 1\npage\tp\nuses\t$A\nuses\t$B\npage\tq\n");
  // In turn: nothing at all, a wrong first line (its 16 bytes, with the line end, are cut off), a
  // last line without its end, an unknown line, and a use before any page.
  for (const std::string& bad :
       {std::string(), "other 1\n" + text.substr(16), text.substr(0, text.size() - 1), text + "junk\n",
        std::string("tessarin-deps 1\nuses\t$A\n")}) {
    SCOPED_TRACE(bad);
    PageUses read;
    // Earlier content shows that a failed read leaves the record empty instead of keeping the old
    // pages or half of the new ones.
    read.Record("old", {});
    EXPECT_FALSE(read.ReadText(bad));
    EXPECT_TRUE(read.Empty());
  }
  PageUses read;
  EXPECT_TRUE(read.ReadText(text));
  EXPECT_EQ(read.Text(), text);
}

}  // namespace
}  // namespace tessarin
