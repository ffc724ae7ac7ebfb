/*
 * Runs the generate, mark and plan commands on a small site in a temporary directory and checks
 * what they leave behind: files, date stamps, progress texts and the changed flag. The fixture
 * builds the site, each test hands its state to a command, and the recorded user interface tells
 * what happened. Stamps come from the site's own clock, which stands still until a test sets it,
 * so they can be compared exactly. The progress texts also show the order of generation, in which
 * a child comes before its parent.
 */
#include "generate/commands.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <thread>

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
      // Equal Updated and Generated stamps count as up to date, so up is not due although it was
      // updated yesterday.
      obj.Generated = std::string(ref) == "up" ? yesterday : NeverDate();
      dir.Write(obj.Filename, "page\n");
    }
    site.Link("a", "b");
  }

  std::vector<std::string> Progress() const { return site.ui.ProgressTexts(); }

  TempDir dir;
  TestSite site;
  // Must stay declared after site, because its initialiser reads site.clock. The constructor body
  // runs once all members are set and can use it.
  DateTime yesterday = AddDays(site.clock.Now(), -1);
};

// The rows give c, then a with its child b put first. The empty reference is passed over and up is
// not due, so neither yields a progress text. The cancel flag set beforehand must not stop the
// run, and it is down again afterwards.
TEST_F(CommandsTest, GenerateObjectWorksThroughTheSelectionInRowOrder) {
  site.state.fCancel = true;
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

// The site order is a, b, up, c, but b is made first as a's child and is not made again when its
// own turn comes.
TEST_F(CommandsTest, GenerateAllGoesThroughTheSiteOnceEachObjectIsDue) {
  GenerateAllCmd(site.state);
  EXPECT_EQ(Progress(), (std::vector<std::string>{"Getting Tokens", "Checking Timestamps", "Generating b.tpl",
                                                  "Generating a.tpl", "Generating c.tpl"}));
  for (const char* ref : {"a", "b", "c"}) EXPECT_EQ(site.Obj(ref).Generated, site.clock.Now()) << ref;

  // Nothing is due the second time: no file is written and no stamp moves.
  site.ui.Clear();
  // Whether an object is due depends on its dates, not on its generated file, so the removed c.htm
  // must not come back.
  std::filesystem::remove(dir.Path("c.htm"));
  const DateTime first = site.clock.Now();
  // Dates count in days, so this is one hour later. A page stamped again by the second run would
  // no longer equal first.
  site.clock.Set(first + 1.0 / 24);
  GenerateAllCmd(site.state);
  EXPECT_EQ(Progress(), (std::vector<std::string>{"Getting Tokens", "Checking Timestamps"}));
  EXPECT_FALSE(dir.Exists("c.htm"));
  EXPECT_EQ(site.Obj("c").Generated, first);
}

TEST_F(CommandsTest, OnlyARunOfManyPagesSweepsAKilledSavesTemporaries) {
  const std::string stale = dir.Write(".tsrAbC123", "left by a killed save");
  // Sets the file's access and modification times to a minute beyond kStaleTemporaryAge, by the
  // real clock and not the site's. A failed ASSERT in here leaves only the lambda, not the test.
  const auto age = [&] {
    const std::time_t old = std::time(nullptr) - kStaleTemporaryAge.count() - 60;
    const struct timespec times[2] = {{old, 0}, {old, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, stale.c_str(), times, 0), 0);
  };
  age();
  GenerateAllCmd(site.state);
  EXPECT_TRUE(dir.Exists(".tsrAbC123"));  // three pages

  // Twenty more due pages make the run large enough to sweep the directory; the three of the first
  // run were too few.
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

// The cancel lets a and its child b finish and ends the run before c, which stays due. The site
// still counts as changed.
TEST_F(CommandsTest, CancelStopsAfterTheObjectInProgress) {
  site.ui.CancelAtEvent(1);
  GenerateAllCmd(site.state);
  EXPECT_EQ(Progress(), (std::vector<std::string>{"Getting Tokens", "Checking Timestamps", "Generating b.tpl",
                                                  "Generating a.tpl"}));
  EXPECT_EQ(site.Obj("c").Generated, NeverDate());
  EXPECT_TRUE(site.state.fSiteChanged);
  EXPECT_FALSE(site.ui.Busy());
}

// A replacer that holds a page until another page's generated file is in place.
class WaitingReplacer : public TokenReplacer {
 public:
  WaitingReplacer(std::unique_ptr<TokenReplacer> inner, std::string page, std::string awaited)
      : inner_(std::move(inner)), page_(std::move(page)), awaited_(std::move(awaited)) {}
  void BeginPage(WebObj& page, const std::string& fileDir) override {
    if (page.RefName == page_) {
      // Bounded, so that a run that never puts the awaited file in place fails instead of hanging.
      for (int i = 0; i < 3000 && !std::filesystem::exists(awaited_); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      // Looked up once more after the loop, so running out of the 3000 waits of 10 ms, about 30
      // seconds, is recorded as false.
      sawAwaited = std::filesystem::exists(awaited_);
    }
    inner_->BeginPage(page, fileDir);
  }
  bool ReplaceTokens(std::string& line) override { return inner_->ReplaceTokens(line); }

  // Static because the command owns the replacers the factory makes and the test has no instance
  // to ask. Atomic because a page thread may write it while the test's thread reads it later.
  static inline std::atomic<bool> sawAwaited{false};

 private:
  std::unique_ptr<TokenReplacer> inner_;
  std::string page_;
  std::string awaited_;
};

TEST_F(CommandsTest, APageMadeIsPutInPlaceWithoutWaitingForAWholeBatch) {
  // c is made only once b, generated first, is in place: the made pages are flushed and put
  // in place after a while even though the batch is far from full and c is still being made.
  WaitingReplacer::sawAwaited = false;
  const std::string awaited = dir.Path("b.htm");
  // The factory wraps the usual engine, so the pages come out as normal and only c is held back.
  // The last argument asks for two page threads.
  GenerateAllCmd(
      site.state,
      [&](AppState& state, GatheredTokens tokens) {
        return std::make_unique<WaitingReplacer>(MakeTokenEngine(state, std::move(tokens)), "c", awaited);
      },
      2);
  EXPECT_TRUE(WaitingReplacer::sawAwaited);
  for (const char* ref : {"a", "b", "c"}) EXPECT_EQ(site.Obj(ref).Generated, site.clock.Now()) << ref;
}

// Marking touches only the named objects: b keeps its stamp although its parent a is marked. Empty
// and unknown references are ignored.
TEST_F(CommandsTest, MarkCommandsStampTheSelection) {
  MarkUpdatedCmd(site.state, {"c", "", "nobody"});
  EXPECT_EQ(site.Obj("c").Updated, site.clock.Now());
  EXPECT_EQ(site.Obj("a").Updated, yesterday);
  EXPECT_TRUE(site.state.fSiteChanged);
  // Lowered again so that the check further down proves that MarkGeneratedCmd raises the flag by
  // itself.
  site.state.fSiteChanged = false;
  MarkGeneratedCmd(site.state, {"a", "up"});
  EXPECT_EQ(site.Obj("a").Generated, site.clock.Now());
  EXPECT_EQ(site.Obj("up").Generated, site.clock.Now());
  EXPECT_EQ(site.Obj("b").Generated, NeverDate());
  EXPECT_TRUE(site.state.fSiteChanged);
  EXPECT_TRUE(Progress().empty());
  EXPECT_FALSE(dir.Exists("a.htm"));
}

TEST_F(CommandsTest, PlansNameWhatWouldBeGeneratedAndChangeNothing) {
  EXPECT_EQ(PlanGenerateAll(site.state), (std::vector<std::string>{"b", "a", "c"}));
  // b is listed once, ahead of its parent a, although the selection names it again after a.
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
