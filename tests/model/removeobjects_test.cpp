#include "model/removeobjects.h"

#include <gtest/gtest.h>

#include "support/testsite.h"

namespace tessarin {
namespace {

using testing_support::TestSite;
using Strings = std::vector<std::string>;

Strings Names(const AppState& state) {
  Strings names;
  for (int i = 1; i <= state.SiteObjects.NoOfObjects(); ++i)
    names.push_back(state.SiteObjects.Item(i).RefName);
  return names;
}

// P has the children A and B; B has the child C, which Q shares.
void Build(TestSite& site) {
  for (const char* ref : {"P", "A", "B", "C", "Q"}) site.Add(ref);
  site.Link("P", "A");
  site.Link("P", "B");
  site.Link("B", "C");
  site.Link("Q", "C");
}

TEST(RemoveObjects, RemovesEachNamedObjectOnceAndSkipsEmptyAndMissingNames) {
  const struct {
    Strings refs;
    int removed;
    Strings left;
  } cases[] = {
      {{"A", "B", "C"}, 3, {"P", "Q"}},
      {{"B", "B"}, 1, {"P", "A", "C", "Q"}},  // one object shown on two selected rows
      {{"", "ghost"}, 0, {"P", "A", "B", "C", "Q"}},
      {{}, 0, {"P", "A", "B", "C", "Q"}},
  };
  for (const auto& c : cases) {
    TestSite site;
    Build(site);
    EXPECT_EQ(RemoveObjects(site.state, c.refs), c.removed) << ::testing::PrintToString(c.refs);
    EXPECT_EQ(Names(site.state), c.left);
    EXPECT_TRUE(site.state.fSiteChanged);
    EXPECT_TRUE(site.ui.Messages().empty());
  }
}

TEST(RemoveObjects, TheLinksToARemovedObjectGoOnBothSides) {
  TestSite site;
  Build(site);
  RemoveObjects(site.state, {"B", "Q"});
  EXPECT_EQ(site.Obj("P").Children(), Strings{"A"});
  // C lost both its parents and is a root now.
  EXPECT_TRUE(site.Obj("C").Parents().empty());
  EXPECT_TRUE(site.Obj("A").Children().empty());
}

}  // namespace
}  // namespace tessarin
