/*
 * Walks small linked sites with WalkTree and compares the order of its callbacks with lists
 * written out by hand. Trace turns entering, leaving and loop callbacks into strings, so one
 * comparison checks order, depth and the loop guard together. The other tests pass lambdas of
 * their own, to steer the walk by the value returned on entering and to measure a very long chain.
 */
#include "model/treewalk.h"

#include <gtest/gtest.h>

#include "support/testsite.h"

namespace tessarin {
namespace {

using testing_support::TestSite;

// "name@depth" on entering, "/name" on leaving, "loop:name" for a link back up the branch.
std::vector<std::string> Trace(AppState& state, WebObj& root, TreeLinks links) {
  std::vector<std::string> trace;
  WalkTree(
      state, root, links,
      [&trace](WebObj& obj, int depth) {
        trace.push_back(obj.RefName + "@" + std::to_string(depth));
        return TreeStep::Descend;
      },
      [&trace](WebObj& obj, int) { trace.push_back("/" + obj.RefName); },
      [&trace](const std::vector<WebObj*>&, WebObj& obj) {
        trace.push_back("loop:" + obj.RefName);
        return false;
      });
  return trace;
}

TEST(WalkTree, DepthFirstInListOrderWithEveryPathAndTheLoopGuard) {
  TestSite site;
  for (const char* ref : {"A", "B", "C", "D"}) site.Add(ref, "", "");
  site.Link("A", "B");
  site.Link("A", "C");
  site.Link("B", "D");
  site.Link("C", "D");
  site.Link("D", "A");  // back to the root
  // No object is called ghost, yet the walk visits the name with an object whose RefName is empty,
  // which gives "@2" and "/" in the trace.
  site.Obj("C").AddChild("ghost");
  // D is entered once below B and once below C, since the guard looks only at the current branch;
  // A is still open on both, so it ends each as a loop.
  EXPECT_EQ(Trace(site.state, site.Obj("A"), TreeLinks::Children),
            (std::vector<std::string>{"A@0", "B@1", "D@2", "loop:A", "/D", "/B", "C@1", "D@2", "loop:A", "/D",
                                      "@2", "/", "/C", "/A"}));
  EXPECT_EQ(Trace(site.state, site.Obj("D"), TreeLinks::Parents),
            (std::vector<std::string>{"D@0", "B@1", "A@2", "loop:D", "/A", "/B", "C@1", "A@2", "loop:D", "/A",
                                      "/C", "/D"}));
}

TEST(WalkTree, SkipAndStop) {
  TestSite site;
  for (const char* ref : {"A", "B", "C", "D"}) site.Add(ref, "", "");
  site.Link("A", "B");
  site.Link("B", "C");
  site.Link("A", "D");
  std::vector<std::string> entered;
  WalkTree(
      site.state, site.Obj("A"), TreeLinks::Children,
      [&entered](WebObj& obj, int) {
        // B is recorded and its child C is not, while B's sibling D is still reached.
        entered.push_back(obj.RefName);
        if (obj.RefName == "B") return TreeStep::Skip;
        return obj.RefName == "D" ? TreeStep::Stop : TreeStep::Descend;
      },
      kNoLeave, kNoLoop);
  EXPECT_EQ(entered, (std::vector<std::string>{"A", "B", "D"}));
}

TEST(WalkTree, AChainDeeperThanTheCallStackIsWalked) {
  TestSite site;
  const int depth = 200000;
  for (int i = 0; i < depth; ++i) {
    site.Add("n" + std::to_string(i), "", "");
  }
  // Linked once every object is in: each link looks both names up.
  for (int i = 1; i < depth; ++i) site.Link("n" + std::to_string(i - 1), "n" + std::to_string(i));
  // Levels start at 0, so 200000 objects give a deepest level of 199999 but 200000 leave calls.
  int deepest = 0;
  int left = 0;
  WalkTree(
      site.state, site.Obj("n0"), TreeLinks::Children,
      [&deepest](WebObj&, int level) {
        deepest = std::max(deepest, level);
        return TreeStep::Descend;
      },
      [&left](WebObj&, int) { ++left; }, kNoLoop);
  EXPECT_EQ(deepest, depth - 1);
  EXPECT_EQ(left, depth);
}

}  // namespace
}  // namespace tessarin
