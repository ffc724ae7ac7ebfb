/*
 * Checks that an object can change its name without breaking what refers to it by name.
 * CheckNewRefName judges a new name, RenameRef applies it to the object, its links and the site's
 * markers, and ChangeRefNameCmd asks for a name for each selected object and passes it on. Links
 * are held as names, so parents, children and markers all have to follow a rename.
 */
#include "model/renameref.h"

#include <gtest/gtest.h>

#include "model/siteops.h"
#include "support/testsite.h"

namespace tessarin {
namespace {

using testing_support::TestSite;
using Strings = std::vector<std::string>;

// A has the children B, C and D; B has the child E. The site's markers name B.
void Build(TestSite& site) {
  // The objects get the numbers 1 to 5 in this order, which the index check on the renamed B
  // relies on.
  for (const char* ref : {"A", "B", "C", "D", "E"}) site.Add(ref);
  site.Link("A", "B");
  site.Link("A", "C");
  site.Link("A", "D");
  site.Link("B", "E");
  site.state.SiteOptions.NewToken = "B";
  site.state.SiteOptions.UpdatedToken = "B";
}

TEST(CheckNewRefName, RefusesQuotesAndTakenNamesOnly) {
  TestSite site;
  Build(site);
  const struct {
    std::string ref;
    const char* refusal;  // null: accepted
  } cases[] = {
      {"F", nullptr},         {"b", nullptr},  // names differ by case
      {"B", kRefTakenText},   {"say \"hi\"", kRefQuotesText},
      {"\"", kRefQuotesText},
  };
  // The old name of an object counts as taken too, so the check alone refuses a rename to the same
  // name.
  for (const auto& c : cases) {
    const auto refusal = CheckNewRefName(site.state, c.ref);
    if (c.refusal == nullptr) {
      EXPECT_FALSE(refusal) << c.ref;
    } else {
      ASSERT_TRUE(refusal) << c.ref;
      EXPECT_EQ(refusal->text, c.refusal);
      EXPECT_EQ(refusal->style, MsgStyle::Exclamation);
    }
  }
}

TEST(RenameRef, LinksAndMarkersFollowTheNewNameAndItMovesToTheEndOfItsParentsChildren) {
  TestSite site;
  Build(site);
  // With the second marker on C, the test can tell that only a marker naming the renamed object
  // changes.
  site.state.SiteOptions.UpdatedToken = "C";
  ASSERT_FALSE(RenameRef(site.state, "B", "X"));
  EXPECT_FALSE(IsValidObj(*GetObj(site.state, "B")));
  EXPECT_EQ(site.Obj("X").Children(), Strings{"E"});
  EXPECT_EQ(site.Obj("A").Children(), (Strings{"C", "D", "X"}));
  EXPECT_EQ(site.Obj("E").Parents(), Strings{"X"});
  EXPECT_EQ(site.state.SiteOptions.NewToken, "X");
  EXPECT_EQ(site.state.SiteOptions.UpdatedToken, "C");
  // The object keeps its number 2 in the site's list; only its place among A's children moves to
  // the end.
  EXPECT_EQ(FindObjIndex(site.state, "X"), 2);
  EXPECT_TRUE(site.state.fSiteChanged);
}

TEST(RenameRef, RefusalsChangeNothing) {
  const struct {
    std::string oldRef, newRef, text;
  } cases[] = {
      {"B", "B", kRefTakenText},  // confirming the old name
      {"B", "C", kRefTakenText},
      {"B", "a\"b", kRefQuotesText},
      {"ghost", "F", "ghost is not a valid Reference"},
  };
  // The site is built anew for each row, so a change made by one refusal could not hide behind the
  // next.
  for (const auto& c : cases) {
    TestSite site;
    Build(site);
    const auto refusal = RenameRef(site.state, c.oldRef, c.newRef);
    ASSERT_TRUE(refusal) << c.newRef;
    EXPECT_EQ(refusal->text, c.text);
    EXPECT_EQ(site.Obj("A").Children(), (Strings{"B", "C", "D"}));
    EXPECT_EQ(site.Obj("E").Parents(), Strings{"B"});
    EXPECT_EQ(site.state.SiteOptions.NewToken, "B");
    EXPECT_FALSE(site.state.fSiteChanged);
  }
}

TEST(ChangeRefNameCmd, AsksPerObjectAndSkipsARowWhoseObjectWasRenamedAlready) {
  TestSite site;
  Build(site);
  site.ui.QueueInput("X");
  site.ui.QueueInput("Y");
  // B shown on two selected rows: the second row names no object any more.
  EXPECT_TRUE(ChangeRefNameCmd(site.state, {"B", "", "B", "C"}));
  ASSERT_EQ(site.ui.Inputs().size(), 2u);
  EXPECT_EQ(site.ui.Inputs()[0].prompt, "Enter new Reference for B");
  EXPECT_EQ(site.ui.Inputs()[0].title, "Tessarin: Change Ref Name");
  EXPECT_EQ(site.ui.Inputs()[0].defaultText, "B");
  EXPECT_EQ(site.ui.Inputs()[1].prompt, "Enter new Reference for C");
  // B becomes X, which gives C, D, X; then C becomes Y and moves behind it, which gives D, X, Y.
  EXPECT_EQ(site.Obj("A").Children(), (Strings{"D", "X", "Y"}));
  EXPECT_TRUE(site.ui.Messages().empty());
}

TEST(ChangeRefNameCmd, AnEmptyAnswerOrARefusalEndsTheCommand) {
  // In the last row B is renamed to X before the name for C is refused. The command still reports
  // true, because one rename was done, and D is never asked about.
  const struct {
    Strings answers;
    bool renamed;
    Strings messages;
    Strings children;
  } cases[] = {
      {{""}, false, {}, {"B", "C", "D"}},
      {{"B"}, false, {kRefTakenText}, {"B", "C", "D"}},
      {{"X", "q\"q"}, true, {kRefQuotesText}, {"C", "D", "X"}},
  };
  for (const auto& c : cases) {
    TestSite site;
    Build(site);
    for (const std::string& answer : c.answers) site.ui.QueueInput(answer);
    EXPECT_EQ(ChangeRefNameCmd(site.state, {"B", "C", "D"}), c.renamed);
    // As many dialogs as answers means that nothing was asked after the one that ended the
    // command.
    EXPECT_EQ(site.ui.Inputs().size(), c.answers.size());
    EXPECT_EQ(site.ui.MessageTexts(), c.messages);
    EXPECT_EQ(site.Obj("A").Children(), c.children);
  }
}

}  // namespace
}  // namespace tessarin
