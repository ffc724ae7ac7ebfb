/*
 * Covers the link and attribute lists of WebObj first, then the date rules that decide whether an
 * object is new, updated, or due to be generated or installed again. The lists count from 1 and
 * hold links as names, so clearing one side of a link needs the site state to find the object on
 * the other. The date tests share the DateRules fixture, which sets the day limits and adds the
 * objects that the two markers name.
 */
#include "model/webobj.h"

#include <gtest/gtest.h>

#include "support/testsite.h"

namespace tessarin {
namespace {

using testing_support::TestSite;

// Joining each pair as name=value lets one comparison check the order and that names and values
// still belong together.
std::vector<std::string> Attribs(const WebObj& obj) {
  std::vector<std::string> out;
  for (int i = 1; i <= obj.NoOfAttribs(); ++i) out.push_back(obj.GetAttrib(i) + "=" + obj.GetAttribValue(i));
  return out;
}

TEST(WebObjLists, IndexPastTheCountYieldsOne) {
  WebObj fresh;
  // A read past the end gives the text "1" and no error, which cannot be told from an entry really
  // called 1. Callers have to keep within the count.
  EXPECT_EQ(fresh.GetChild(1), "1");
  EXPECT_EQ(fresh.GetParent(1), "1");
  EXPECT_EQ(fresh.GetAttrib(1), "1");
  EXPECT_EQ(fresh.GetAttribValue(1), "1");

  WebObj obj;
  obj.AddChild("a");
  obj.AddParent("p");
  obj.AddAttrib("n", "v");
  EXPECT_EQ(obj.GetChild(1), "a");
  EXPECT_EQ(obj.GetChild(2), "1");
  EXPECT_EQ(obj.GetParent(2), "1");
  EXPECT_EQ(obj.GetAttrib(2), "1");
  EXPECT_EQ(obj.GetAttribValue(2), "1");
}

TEST(WebObjLists, EmptyAndRepeatedLinksAreIgnoredAndRemovalShiftsDown) {
  WebObj obj;
  obj.AddChild("");
  obj.AddChild("a");
  obj.AddChild("b");
  obj.AddChild("a");
  obj.AddChild("c");
  // The empty name and the second a are ignored, which leaves a, b and c. Removing b then moves c
  // up to the second place, and removing an unknown name does nothing.
  EXPECT_EQ(obj.NoOfChildren(), 3);
  obj.RemoveChild("b");
  obj.RemoveChild("missing");
  EXPECT_EQ(obj.Children(), (std::vector<std::string>{"a", "c"}));

  obj.AddParent("p");
  obj.AddParent("p");
  obj.AddParent("");
  EXPECT_EQ(obj.NoOfParents(), 1);
  obj.RemoveParent("p");
  EXPECT_EQ(obj.NoOfParents(), 0);
}

TEST(WebObjLists, BulkAddKeepsOrderAndDropsEmptyAndRepeatedNames) {
  for (int extra : {0, 100}) {  // a short list, and one long enough for the hashed check
    WebObj obj;
    obj.AddChild("a");
    std::vector<std::string> names{"b", "", "a", "c", "b"};
    std::vector<std::string> expected{"a", "b", "c"};
    for (int i = 0; i < extra; ++i) {
      // With 100 extra names the remainder runs through n0 to n49 twice, so the second half
      // consists of repeats and expected takes only the first fifty.
      names.push_back("n" + std::to_string(i % 50));
      if (i < 50) expected.push_back("n" + std::to_string(i));
    }
    obj.AddChildren(names);
    EXPECT_EQ(obj.Children(), expected);
    WebObj taking;  // moving the names in gives the same list
    taking.AddChild("a");
    // TakeChildren moves the strings out of its argument, so it gets a copy; names is needed again
    // for AddParents.
    std::vector<std::string> consumed = names;
    taking.TakeChildren(consumed);
    EXPECT_EQ(taking.Children(), expected);
    obj.AddParents(names);  // an empty list: first-seen order
    // Parents start empty, so b is seen before a, while the child list already began with a.
    std::swap(expected[0], expected[1]);
    EXPECT_EQ(obj.Parents(), expected);
  }
}

TEST(WebObjAttribs, AddUpdatesInPlaceAndRemoveKeepsPairsTogether) {
  WebObj obj;
  obj.AddAttrib("title", "One");
  obj.AddAttrib("width", "5");
  obj.AddAttrib("title", "Two");
  obj.AddAttrib("", "ignored");
  EXPECT_EQ(Attribs(obj), (std::vector<std::string>{"title=Two", "width=5"}));

  obj.AddAttrib("height", "7");
  obj.RemoveAttrib("width");
  obj.RemoveAttrib("absent");
  EXPECT_EQ(Attribs(obj), (std::vector<std::string>{"title=Two", "height=7"}));
  // The list is emptied although the number passed is 0 and two attributes are left.
  obj.RemoveAttribList(0);
  EXPECT_EQ(obj.NoOfAttribs(), 0);
}

TEST(WebObjLists, RemoveChildListAndParentListUnlinkTheOtherSide) {
  TestSite site;
  site.Add("page");
  site.Add("a");
  site.Add("b");
  site.Link("page", "a");
  site.Link("page", "b");
  // This parent has no object and no link back. It must survive, since clearing the children of
  // page takes only page out of their parent lists.
  site.Obj("a").AddParent("other");

  site.Obj("page").RemoveChildList(site.state, 0);
  EXPECT_EQ(site.Obj("page").NoOfChildren(), 0);
  EXPECT_EQ(site.Obj("a").Parents(), std::vector<std::string>{"other"});
  EXPECT_EQ(site.Obj("b").NoOfParents(), 0);

  site.Link("a", "b");
  // The number does not limit the removal: b has one parent here and 3 is passed, just as 0 was
  // passed above for two children.
  site.Obj("b").RemoveParentList(site.state, 3);
  EXPECT_EQ(site.Obj("b").NoOfParents(), 0);
  EXPECT_EQ(site.Obj("a").NoOfChildren(), 0);
}

// Dates relative to the test clock (2026-12-13 12:00).
struct DateRules : testing::Test {
  TestSite site;
  // Declared after site because members are initialised in order of declaration and this one reads
  // its clock.
  DateTime now = site.clock.Now();
  DateTime DaysAgo(int days, int hour = 12) {
    // Only the date comes from the subtraction; the time of day is replaced by hour. DaysAgo(7,
    // 23) is 6 December at 23:00.
    const DateParts p = SplitDateTime(AddDays(now, -days));
    return MakeDateTime(p.year, p.month, p.day, hour, 0, 0);
  }
  void SetUp() override {
    site.state.SiteOptions.NewDays = 7;
    site.state.SiteOptions.NewToken = "NEW";
    site.state.SiteOptions.UpdatedDays = 3;
    site.state.SiteOptions.UpdatedToken = "UPD";
    // The tokens name these objects, and a marker counts only if its object exists.
    site.Add("NEW");
    site.Add("UPD");
  }
};

TEST_F(DateRules, NewAndUpdatedCountCalendarDays) {
  WebObj obj;
  // This is 7 December at 00:00, and the next value is 6 December at 23:00. They are one hour
  // apart, yet only the first is new with a limit of seven days, because dates are counted and not
  // hours.
  obj.CrDate = DaysAgo(6, 0);
  EXPECT_TRUE(obj.IsNew(site.state));
  obj.CrDate = DaysAgo(7, 23);
  EXPECT_FALSE(obj.IsNew(site.state));

  obj.Updated = DaysAgo(2, 23);
  EXPECT_TRUE(obj.IsUpdated(site.state));
  obj.Updated = DaysAgo(3, 0);
  EXPECT_FALSE(obj.IsUpdated(site.state));

  obj.CrDate = now;
  // A limit of 0 turns the marker off even for an object made today, and so does an empty token.
  site.state.SiteOptions.NewDays = 0;
  EXPECT_FALSE(obj.IsNew(site.state));
  site.state.SiteOptions.NewDays = 7;
  site.state.SiteOptions.NewToken.clear();
  EXPECT_FALSE(obj.IsNew(site.state));
}

TEST_F(DateRules, FredIsNeverRegeneratedOrReinstalled) {
  WebObj& obj = site.Add("x", "fred");
  obj.Updated = now;
  obj.Generated = DaysAgo(100);
  obj.Uploaded = DaysAgo(200);
  EXPECT_FALSE(obj.ReGenerate(site.state));
  EXPECT_FALSE(obj.ReInstall(site.state));
  // The exception for fred depends on case: with the capital letter the same dates make both
  // actions due.
  obj.Filename = "Fred";
  EXPECT_TRUE(obj.ReGenerate(site.state));
  EXPECT_TRUE(obj.ReInstall(site.state));
}

TEST_F(DateRules, RegenerateFollowsUpdatesChildrenAndLapsedMarkers) {
  WebObj& page = site.Add("page");
  page.CrDate = DaysAgo(30);
  page.Updated = DaysAgo(20);
  // Both markers had lapsed before this generation: the new one 30 - 7 = 23 days ago, the updated
  // one 20 - 3 = 17 days ago. Nothing is due.
  page.Generated = DaysAgo(10);
  EXPECT_FALSE(page.ReGenerate(site.state));
  page.Updated = DaysAgo(5);
  EXPECT_TRUE(page.ReGenerate(site.state));  // updated after it was generated
  page.Updated = DaysAgo(20);

  // Generated while still new, and no longer new today.
  page.CrDate = DaysAgo(9);
  EXPECT_TRUE(page.ReGenerate(site.state));
  page.Generated = now;  // generated again after CrDate + NewDays
  EXPECT_FALSE(page.ReGenerate(site.state));

  // With children only their generation counts, not the markers.
  page.Generated = DaysAgo(8);
  WebObj& child = site.Add("child");
  site.Link("page", "child");
  child.Generated = DaysAgo(9);
  EXPECT_FALSE(page.ReGenerate(site.state));
  child.Generated = DaysAgo(1);
  EXPECT_TRUE(page.ReGenerate(site.state));
  page.Generated = child.Generated;  // equal stamps are not later
  EXPECT_FALSE(page.ReGenerate(site.state));
}

TEST_F(DateRules, AMarkerWithoutAnObjectMakesNothingDue) {
  struct Case {
    const char* label;
    const char* newToken;
    const char* updatedToken;
    bool due;
  };
  const Case cases[] = {
      {"both markers set", "NEW", "UPD", true},
      {"new marker only", "NEW", "", true},
      {"updated marker only", "", "UPD", true},
      {"no tokens", "", "", false},
      {"tokens naming no object", "nobody", "none", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    site.state.SiteOptions.NewToken = c.newToken;
    site.state.SiteOptions.UpdatedToken = c.updatedToken;
    WebObj page;
    // Made and updated ten days ago and generated the same day: still new and updated then.
    page.CrDate = page.Updated = DaysAgo(10);
    // An hour later than Updated, so the update alone makes nothing due. What remains are the
    // markers, which lapsed three and seven days ago.
    page.Generated = DaysAgo(10, 13);
    EXPECT_EQ(page.ReGenerate(site.state), c.due);
    page.CrDate = page.Updated = now;
    EXPECT_EQ(page.IsNew(site.state), std::string(c.newToken) == "NEW");
    EXPECT_EQ(page.IsUpdated(site.state), std::string(c.updatedToken) == "UPD");
  }
}

TEST_F(DateRules, ReinstallFollowsGenerationAndParentsInstalledLater) {
  WebObj& parent = site.Add("parent");
  WebObj& obj = site.Add("obj");
  site.Link("parent", "obj");
  obj.Generated = DaysAgo(10);
  obj.Uploaded = DaysAgo(5);
  // The parent was installed a day before the object, so nothing is due until its stamp moves to
  // one day ago.
  parent.Uploaded = DaysAgo(6);
  EXPECT_FALSE(obj.ReInstall(site.state));
  parent.Uploaded = DaysAgo(1);
  EXPECT_TRUE(obj.ReInstall(site.state));
  // The test clock stands at noon, so this equals now. All three stamps are then the same, and
  // equal does not count as later.
  obj.Generated = DaysAgo(0);
  obj.Uploaded = now;
  parent.Uploaded = now;
  EXPECT_FALSE(obj.ReInstall(site.state));
  obj.AddParent("missing");  // a missing parent was never installed
  EXPECT_FALSE(obj.ReInstall(site.state));
}

}  // namespace
}  // namespace tessarin
