/*
 * Checks the basic operations on a site's object list: finding objects by name, removing and
 * copying them with their links, testing for loops and asking for an unused name. Objects refer to
 * each other by name, and a link is normally listed on both sides, in the parent's children and in
 * the child's parents, so most operations must keep two lists in step. Positions count from 1, and
 * 0 means not found. Names can be changed directly in an object without the list knowing, which is
 * why several tests look names up again after such changes.
 */
#include "model/siteops.h"

#include <gtest/gtest.h>

#include "support/testsite.h"

namespace tessarin {
namespace {

using testing_support::TestSite;

TEST(SiteLookups, FirstMatchWinsAndMissingNamesGiveAFreshObject) {
  TestSite site;
  site.Add("a", "first");
  site.Add("b");
  site.Add("a", "second");
  EXPECT_EQ(FindObjIndex(site.state, "a"), 1);
  EXPECT_EQ(FindObjIndex(site.state, "b"), 2);
  // Names are compared with their case.
  EXPECT_EQ(FindObjIndex(site.state, "A"), 0);
  EXPECT_EQ(GetObj(site.state, "a")->Filename, "first");

  auto missing = GetObj(site.state, "zz");
  // A missing name gives an object that can be used but is not in the list, so a caller has to
  // test it before relying on what it writes there.
  EXPECT_FALSE(IsValidObj(*missing));
  missing->RefName = "zz";  // lost with the handle
  missing->AddChild("a");
  EXPECT_EQ(FindObjIndex(site.state, "zz"), 0);
  EXPECT_EQ(site.state.SiteObjects.NoOfObjects(), 3);
}

TEST(SiteLookups, NamesChangedInPlaceAreFound) {
  TestSite site;
  site.Add("a");
  site.Add("b");
  EXPECT_EQ(FindObjIndex(site.state, "b"), 2);
  // Renamed without a call to NamesChanged: the old name must no longer be found and the new one
  // must be.
  site.state.SiteObjects.Item(2).RefName = "c";
  EXPECT_EQ(FindObjIndex(site.state, "b"), 0);
  EXPECT_EQ(FindObjIndex(site.state, "c"), 2);
  site.state.SiteObjects.Item(1).RefName = "c";
  // Two objects are now called c. The call makes sure that the lookup starts afresh and gives the
  // first one, not the position 2 found before.
  site.state.SiteObjects.NamesChanged();
  EXPECT_EQ(FindObjIndex(site.state, "c"), 1);
}

TEST(SiteLookups, EveryNameOfALargeSiteFindsItsFirstHolder) {
  TestSite site;
  // The names repeat after 2000 objects, so $N0 to $N999 are held twice. $N4 is at positions 5 and
  // 2005, and the first must win until it is renamed.
  for (int i = 0; i < 3000; ++i) site.Add("$N" + std::to_string(i % 2000));
  for (int i = 0; i < 2000; ++i) EXPECT_EQ(FindObjIndex(site.state, "$N" + std::to_string(i)), i + 1) << i;
  EXPECT_EQ(FindObjIndex(site.state, "$N2000"), 0);
  // A holder renamed in place gives the name to the next one holding it.
  site.state.SiteObjects.Item(5).RefName = "other";
  EXPECT_EQ(FindObjIndex(site.state, "$N4"), 2005);
  EXPECT_EQ(FindObjIndex(site.state, "other"), 5);
}

TEST(SiteLookups, ANameIsFoundAtItsFirstHolderEvenAfterChangesInPlace) {
  TestSite site;
  for (const char* name : {"a", "b", "a", "c", "d"}) site.Add(name);
  const ObjectList& objects = site.state.SiteObjects;
  struct Case {
    const char* name;
    int found;
  };
  for (const Case& c : {Case{"a", 1}, Case{"b", 2}, Case{"c", 4}, Case{"d", 5}, Case{"zz", 0}, Case{"", 0}})
    EXPECT_EQ(objects.FindIndex(c.name), c.found) << c.name;

  // Names changed in place without telling the list.
  site.state.SiteObjects.Item(4).RefName = "b";
  // The names are now a, b, a, b, d, and the earlier holder at 2 still wins.
  EXPECT_EQ(objects.FindIndex("b"), 2);
  site.state.SiteObjects.Item(2).RefName = "x";
  EXPECT_EQ(objects.FindIndex("x"), 2);
  // With position 2 renamed to x, the object at 4 is the first b, although it got that name in
  // place as well.
  EXPECT_EQ(objects.FindIndex("b"), 4);
  EXPECT_EQ(objects.FindIndex("c"), 0);
  site.state.SiteObjects.NamesChanged();
  EXPECT_EQ(objects.FindIndex("b"), 4);
  EXPECT_EQ(objects.FindIndex("d"), 5);
}

TEST(SiteOps, RemoveObjShiftsDownAndUnlinks) {
  TestSite site;
  site.Add("a");
  site.Add("b");
  site.Add("c");
  site.Add("p");
  site.Link("p", "a");
  site.Link("a", "b");
  site.Link("a", "c");

  // Removing a name that is not there changes nothing and raises no error.
  RemoveObj(site.state, "missing");
  EXPECT_EQ(site.state.SiteObjects.NoOfObjects(), 4);

  RemoveObj(site.state, "a");
  ASSERT_EQ(site.state.SiteObjects.NoOfObjects(), 3);
  EXPECT_EQ(site.state.SiteObjects.Item(1).RefName, "b");
  EXPECT_EQ(site.state.SiteObjects.Item(2).RefName, "c");
  // The removed object stood between its parent p and its children b and c, so its name has to go
  // from p's child list and from both parent lists.
  EXPECT_EQ(site.Obj("p").NoOfChildren(), 0);
  EXPECT_EQ(site.Obj("b").NoOfParents(), 0);
  EXPECT_EQ(site.Obj("c").NoOfParents(), 0);
}

TEST(SiteOps, CopyObjMovesStateAndRelinks) {
  TestSite site;
  WebObj& source = site.Add("src", "s.htm", "Page");
  site.Add("kid");
  site.Add("mum");
  site.Add("oldkid");
  site.Link("src", "kid");
  site.Link("mum", "src");
  source.AddAttrib("t", "v");
  source.Name = "Source";
  source.Generated = 5;

  WebObj& dest = site.Add("dest");
  site.Link("dest", "oldkid");
  // The old links of dest are taken away first, so oldkid loses its parent. Dest then joins the
  // source's relatives at the end of their lists, and the source keeps its own links.
  CopyObj(site.state, source, dest);

  EXPECT_EQ(dest.RefName, "dest");  // a named destination keeps its name
  EXPECT_EQ(dest.Name, "Source");
  EXPECT_EQ(dest.Filename, "s.htm");
  EXPECT_EQ(dest.Generated, 5);
  EXPECT_EQ(dest.Children(), std::vector<std::string>{"kid"});
  EXPECT_EQ(dest.Parents(), std::vector<std::string>{"mum"});
  EXPECT_EQ(dest.GetAttribValue(1), "v");
  EXPECT_EQ(site.Obj("kid").Parents(), (std::vector<std::string>{"src", "dest"}));
  EXPECT_EQ(site.Obj("mum").Children(), (std::vector<std::string>{"src", "dest"}));
  EXPECT_EQ(site.Obj("oldkid").NoOfParents(), 0);

  WebObj unnamed;
  CopyObj(site.state, source, unnamed);
  EXPECT_EQ(unnamed.RefName, "src");

  // Clearing the destination before copying would empty the source here, as both are the same
  // object.
  CopyObj(site.state, source, source);  // onto itself: nothing is lost
  EXPECT_EQ(source.NoOfChildren(), 1);
  EXPECT_EQ(source.NoOfAttribs(), 1);
}

// True means that the second object is the first one itself or one of its ancestors, so making it
// a child of the first would close a circle. B and A in that order give False, as A is already
// below B.
TEST(SiteOps, CreatesLoopWalksAncestorsAndEndsOnCycles) {
  TestSite site;
  for (const char* name : {"A", "B", "C", "D", "X", "Y"}) site.Add(name);
  site.Link("B", "A");  // A is a child of B
  site.Link("C", "B");
  site.Link("D", "B");  // B has two parents
  EXPECT_TRUE(CreatesLoop(site.state, site.Obj("A"), site.Obj("A")));
  EXPECT_TRUE(CreatesLoop(site.state, site.Obj("A"), site.Obj("B")));
  // D is the second parent of B, so the walk must follow every parent and not stop at the first.
  EXPECT_TRUE(CreatesLoop(site.state, site.Obj("A"), site.Obj("D")));
  EXPECT_FALSE(CreatesLoop(site.state, site.Obj("B"), site.Obj("A")));
  EXPECT_FALSE(CreatesLoop(site.state, site.Obj("A"), site.Obj("X")));

  // Added on this side alone, since there is no object whose child list could hold the link.
  site.Obj("A").AddParent("ghost");  // a missing name ends its branch
  EXPECT_FALSE(CreatesLoop(site.state, site.Obj("A"), site.Obj("X")));

  // A hand-made cycle among the ancestors: the walk ends and answers True.
  site.Link("X", "Y");
  site.Link("Y", "X");
  // A is not above X at all. True is the cautious answer for ancestors that already form a circle,
  // and it keeps further links from being added there.
  EXPECT_TRUE(CreatesLoop(site.state, site.Obj("X"), site.Obj("A")));
}

// A link that only one side lists still makes a loop, as the grid and the loop check
// follow the child links.
TEST(SiteOps, CreatesLoopCountsLinksListedOnOneSideOnly) {
  struct Case {
    const char* label;
    bool childSideOnly;  // the link B > A is listed only in B's children (else only in A's parents)
  };
  for (const Case& c : {Case{"child list only", true}, Case{"parent list only", false}}) {
    SCOPED_TRACE(c.label);
    TestSite site;
    for (const char* name : {"A", "B", "C"}) site.Add(name);
    if (c.childSideOnly) {
      site.Obj("B").AddChild("A");
    } else {
      site.Obj("A").AddParent("B");
    }
    site.Link("A", "C");
    EXPECT_TRUE(CreatesLoop(site.state, site.Obj("A"), site.Obj("B")));
    // The walk goes from C to A by a link listed on both sides and then from A to B by one listed
    // on a single side, so both kinds must be followed at each step.
    EXPECT_TRUE(CreatesLoop(site.state, site.Obj("C"), site.Obj("B")));
    EXPECT_FALSE(CreatesLoop(site.state, site.Obj("B"), site.Obj("C")));
  }
}

TEST(SiteOps, CreatesLoopOnALongChainDoesNotRecurse) {
  TestSite site;
  // A walk that called itself for each level would need 50000 nested calls from the last object up
  // to n0 and could run out of stack.
  const int depth = 50000;
  for (int i = 0; i < depth; ++i) site.Add("n" + std::to_string(i));
  for (int i = 1; i < depth; ++i) site.Link("n" + std::to_string(i - 1), "n" + std::to_string(i));
  EXPECT_TRUE(CreatesLoop(site.state, site.Obj("n" + std::to_string(depth - 1)), site.Obj("n0")));
}

TEST(SiteOps, AskNewRefRepeatsUntilTheNameIsFree) {
  TestSite site;
  site.Add("taken");
  site.ui.QueueInput("taken");
  site.ui.QueueInput("free");
  EXPECT_EQ(AskNewRef(site.state, "page", "Pick one"), "free");
  const auto& asked = site.ui.Inputs();
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[0].prompt, "Pick one\r\n");
  EXPECT_EQ(asked[0].title, "Tessarin: Enter New REF");
  EXPECT_EQ(asked[0].defaultText, "COPY_OF_page");
  // The refused name moves into the title, while the prompt stays the same.
  EXPECT_EQ(asked[1].title, "Tessarin: taken Already exists. Try again");
  EXPECT_EQ(asked[1].prompt, "Pick one\r\n");

  // An empty answer is returned at once, and callers take it as a cancelled question. The line
  // break is added only to a prompt that has text.
  site.ui.QueueInput("");
  EXPECT_EQ(AskNewRef(site.state, "page", ""), "");
  EXPECT_EQ(site.ui.Inputs().back().prompt, "");

  site.ui.QueueInput("Taken");  // case makes a different name
  EXPECT_EQ(AskNewRef(site.state, "x", ""), "Taken");
}

}  // namespace
}  // namespace tessarin
