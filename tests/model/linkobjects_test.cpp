/*
 * Checks linking and unlinking of site objects, first through LinkChild and UnlinkParents and then
 * through the two drop commands that ask the user before they change links. Build gives the tests
 * the same small tree with old update times. The tests look at both ends of a link, since a
 * parent's child list and a child's parent list have to agree, and at the Updated stamps and
 * fSiteChanged to tell a change from a refusal.
 */
#include "model/linkobjects.h"

#include <gtest/gtest.h>

#include "model/siteops.h"
#include "support/testsite.h"

namespace tessarin {
namespace {

using testing_support::TestSite;
using Strings = std::vector<std::string>;

// Differs from the test clock's time, so a fresh stamp can be told from an untouched one.
const DateTime kBefore = MakeDateTime(2020, 5, 5, 5, 5, 5);

// A chain A > B > C, and D, a root; all updated long ago.
void Build(TestSite& site) {
  for (const char* ref : {"A", "B", "C", "D"}) site.Add(ref).Updated = kBefore;
  // Link neither stamps Updated nor sets fSiteChanged; the refusal test below relies on both being
  // untouched after Build.
  site.Link("A", "B");
  site.Link("B", "C");
}

// C is already below A through B, yet linking A to C directly is no loop. C then has two parents,
// with the new one at the end: B, A.
TEST(LinkChild, LinksOnBothSidesAndStampsBothAlsoWhenTheLinkExists) {
  const struct {
    std::string parent, child;
    Strings children, parents;  // of the parent and of the child afterwards
  } cases[] = {
      {"D", "A", {"A"}, {"D"}},
      {"A", "C", {"B", "C"}, {"B", "A"}},
      {"A", "B", {"B"}, {"A"}},  // already linked: nothing added, both stamped
  };
  for (const auto& c : cases) {
    TestSite site;
    Build(site);
    // LinkChild returns the refusal, so an empty result means success.
    ASSERT_FALSE(LinkChild(site.state, c.parent, c.child)) << c.parent << " " << c.child;
    EXPECT_EQ(site.Obj(c.parent).Children(), c.children);
    EXPECT_EQ(site.Obj(c.child).Parents(), c.parents);
    EXPECT_EQ(site.Obj(c.parent).Updated, site.clock.Now());
    EXPECT_EQ(site.Obj(c.child).Updated, site.clock.Now());
    EXPECT_TRUE(site.state.fSiteChanged);
  }
}

// Linking C to A would close the ring A > B > C > A, and B to itself is the shortest ring. An
// unknown name is put in front of the message, which is why the text for an empty one starts with
// a blank.
TEST(LinkChild, RefusesLoopsAndUnknownNamesAndChangesNothing) {
  const struct {
    std::string parent, child, text;
    MsgStyle style;
  } cases[] = {
      {"C", "A", kLoopText, MsgStyle::Plain},  // A is an ancestor of C
      {"B", "B", kLoopText, MsgStyle::Plain},
      {"ghost", "A", "ghost is not a valid Reference", MsgStyle::Plain},
      {"A", "", " is not a valid Reference", MsgStyle::Plain},
  };
  for (const auto& c : cases) {
    TestSite site;
    Build(site);
    const auto refusal = LinkChild(site.state, c.parent, c.child);
    ASSERT_TRUE(refusal) << c.parent << " " << c.child;
    EXPECT_EQ(refusal->text, c.text);
    EXPECT_EQ(refusal->style, c.style);
    EXPECT_EQ(site.Obj("A").Children(), Strings{"B"});
    EXPECT_TRUE(site.Obj("A").Parents().empty());
    EXPECT_EQ(site.Obj("B").Parents(), Strings{"A"});
    for (const char* ref : {"A", "B", "C"}) EXPECT_EQ(site.Obj(ref).Updated, kBefore);
    EXPECT_FALSE(site.state.fSiteChanged);
  }
}

// B has two parents here, A and D, and has to vanish from both child lists while keeping its own
// child C.
TEST(UnlinkParents, MakesTheObjectARootOnBothSides) {
  TestSite site;
  Build(site);
  site.Link("D", "B");
  EXPECT_TRUE(UnlinkParents(site.state, "B"));
  EXPECT_TRUE(site.Obj("B").Parents().empty());
  EXPECT_TRUE(site.Obj("A").Children().empty());
  EXPECT_TRUE(site.Obj("D").Children().empty());
  EXPECT_EQ(site.Obj("B").Children(), Strings{"C"});
  EXPECT_TRUE(site.state.fSiteChanged);

  // Reset so that the two calls below can show that they leave it alone: A has no parents to
  // remove and ghost does not exist.
  site.state.fSiteChanged = false;
  EXPECT_FALSE(UnlinkParents(site.state, "A"));
  EXPECT_FALSE(UnlinkParents(site.state, "ghost"));
  EXPECT_FALSE(site.state.fSiteChanged);
}

// The dragged object comes from DragSourceRef and the target from the argument. A completed drop
// clears both texts.
TEST(DropOnRowCmd, AsksWithNoAsDefaultAndLinksOnYes) {
  TestSite site;
  Build(site);
  site.state.DragSourceRef = "D";
  site.ui.QueueAnswer(MsgAnswer::Yes);
  EXPECT_TRUE(DropOnRowCmd(site.state, "C"));
  ASSERT_EQ(site.ui.Messages().size(), 1u);
  EXPECT_EQ(site.ui.Messages()[0].text, "Do you want to add D as a child of C?");
  EXPECT_EQ(site.ui.Messages()[0].style, MsgStyle::YesNoQuestionDefaultNo);
  EXPECT_EQ(site.Obj("C").Children(), Strings{"D"});
  EXPECT_EQ(site.Obj("D").Parents(), Strings{"C"});
  EXPECT_TRUE(site.state.DragSourceRef.empty());
  EXPECT_TRUE(site.state.DropTargetRef.empty());
}

// The first four rows end before any question. In the last row the loop is found only after the
// user has said Yes, so two messages appear.
TEST(DropOnRowCmd, EndsWithoutChangeAndKeepsTheDragTexts) {
  const struct {
    std::string source, target;
    std::vector<MsgAnswer> answers;
    Strings messages;
  } cases[] = {
      {"", "C", {}, {}},
      {"A", "A", {}, {}},  // dropped on one of its own rows
      {"A", "", {}, {}},   // a row showing a link to a missing object
      {"ghost", "C", {}, {}},
      {"D", "C", {MsgAnswer::No}, {"Do you want to add D as a child of C?"}},
      {"A", "C", {MsgAnswer::Yes}, {"Do you want to add A as a child of C?", kLoopText}},
  };
  for (const auto& c : cases) {
    TestSite site;
    Build(site);
    site.state.DragSourceRef = c.source;
    for (const MsgAnswer answer : c.answers) site.ui.QueueAnswer(answer);
    EXPECT_FALSE(DropOnRowCmd(site.state, c.target)) << c.source << " on " << c.target;
    EXPECT_EQ(site.ui.MessageTexts(), c.messages);
    EXPECT_EQ(site.state.DragSourceRef, c.source);
    // The target is recorded even when the drop ends without a question.
    EXPECT_EQ(site.state.DropTargetRef, c.target);
    EXPECT_EQ(site.Obj("C").NoOfChildren(), 0);
    EXPECT_FALSE(site.state.fSiteChanged);
  }
}

// A is a root, so there is nothing to remove and no question. After No, DragSourceRef still holds
// B, which lets the next call run without setting it again.
TEST(DropOutsideRowsCmd, AsksOnlyForAnObjectWithParents) {
  TestSite site;
  Build(site);
  site.state.DragSourceRef = "A";
  EXPECT_FALSE(DropOutsideRowsCmd(site.state));
  EXPECT_TRUE(site.ui.Messages().empty());

  site.state.DragSourceRef = "B";
  site.ui.QueueAnswer(MsgAnswer::No);
  EXPECT_FALSE(DropOutsideRowsCmd(site.state));
  EXPECT_EQ(site.Obj("B").Parents(), Strings{"A"});
  EXPECT_EQ(site.state.DragSourceRef, "B");

  site.ui.QueueAnswer(MsgAnswer::Yes);
  EXPECT_TRUE(DropOutsideRowsCmd(site.state));
  // The messages were not cleared in between, so the question answered with No is counted too.
  ASSERT_EQ(site.ui.Messages().size(), 2u);
  EXPECT_EQ(site.ui.Messages()[1].text, "Do you want to remove the parent links of B");
  EXPECT_EQ(site.ui.Messages()[1].style, MsgStyle::YesNoQuestion);
  EXPECT_TRUE(site.Obj("B").Parents().empty());
  EXPECT_TRUE(site.Obj("A").Children().empty());
  EXPECT_TRUE(site.state.DragSourceRef.empty());
  EXPECT_TRUE(site.state.fSiteChanged);
}

}  // namespace
}  // namespace tessarin
