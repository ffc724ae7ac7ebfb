/*
 * Builds small sites from parent and child pairs and checks which objects UnrootedLoopObjects
 * reports: those that lie on a loop which no object without parents leads to. The result holds
 * positions in SiteObjects, counted from 1, which the table test turns back into names.
 */
#include "model/unrootedloops.h"

#include <gtest/gtest.h>

#include <utility>

#include "support/testsite.h"

namespace tessarin {
namespace {

using testing_support::TestSite;

TEST(UnrootedLoopObjects, OnlyTheObjectsOfLoopsThatNoRootReaches) {
  using Links = std::vector<std::pair<const char*, const char*>>;  // parent, child
  struct Case {
    const char* label;
    Links links;
    std::vector<std::string> expected;
  };
  // In the second case R leads to A, so its loop is not reported. In the last, both loops pass
  // through B, so A, B and C can all reach one another and come out together.
  const Case cases[] = {
      {"no loop", {{"A", "B"}, {"B", "C"}}, {}},
      {"a loop below a root", {{"R", "A"}, {"A", "B"}, {"B", "A"}}, {}},
      {"a loop without a root", {{"A", "B"}, {"B", "C"}, {"C", "A"}}, {"A", "B", "C"}},
      {"an object its own child", {{"A", "A"}}, {"A"}},
      {"what hangs below the loop is not on it",
       {{"A", "B"}, {"B", "A"}, {"B", "C"}, {"C", "D"}},
       {"A", "B"}},
      {"an object between two loops is on neither",
       {{"A", "B"}, {"B", "A"}, {"B", "C"}, {"C", "D"}, {"D", "E"}, {"E", "D"}},
       {"A", "B", "D", "E"}},
      {"two loops joined are one", {{"A", "B"}, {"B", "A"}, {"B", "C"}, {"C", "B"}}, {"A", "B", "C"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TestSite site;
    // All six are added in every case, and the expected names follow this order, not the order of
    // the links.
    for (const char* name : {"R", "A", "B", "C", "D", "E"}) site.Add(name);
    for (const auto& [parent, child] : c.links) site.Link(parent, child);
    // Objects without links are roots of their own; only linked ones can be unrooted.
    std::vector<std::string> found;
    for (const int k : UnrootedLoopObjects(site.state))
      found.push_back(site.state.SiteObjects.Item(k).RefName);
    EXPECT_EQ(found, c.expected);
  }
}

TEST(UnrootedLoopObjects, ALongChainBelowALoopNeedsNoDeepStack) {
  TestSite site;
  const int length = 100000;
  for (int i = 0; i < length; ++i) site.Add("n" + std::to_string(i));
  for (int i = 1; i < length; ++i) site.Link("n" + std::to_string(i - 1), "n" + std::to_string(i));
  // This closes a loop of n0 and n1, the objects at positions 1 and 2, and leaves no object
  // without a parent. The other 99998 hang below the loop and must not be reported.
  site.Link("n1", "n0");
  EXPECT_EQ(UnrootedLoopObjects(site.state), (std::vector<int>{1, 2}));
}

}  // namespace
}  // namespace tessarin
