/*
 * Runs commands on a small site inside RecordedChange scopes and checks that undo and redo restore
 * the model exactly. The change is recorded when its scope ends, so each command has a block of
 * its own that closes before the stack is used. ModelOf copies the model at each stage, and later
 * states are compared with those copies. UndoCmd and RedoCmd return the text of the change they
 * apply, or an empty text when there is none. The last test follows fSiteChanged across a save.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "model/linkobjects.h"
#include "model/pasteobject.h"
#include "model/removeobjects.h"
#include "model/renameref.h"
#include "model/undocommands.h"
#include "support/testsite.h"

namespace tessarin {
namespace {

using testing_support::TestSite;

// The whole site model, to compare one state of it with another.
struct SiteModel {
  std::vector<WebObj> objects;
  SiteSettings options;
  // The defaulted comparison goes through the objects in list order, so an object brought back at
  // another position counts as a difference.
  bool operator==(const SiteModel&) const = default;
};

SiteModel ModelOf(const AppState& state) {
  // Objects and options are copied, so the snapshot stays as it was while the site changes.
  SiteModel model{{}, state.SiteOptions};
  for (int i = 1; i <= state.SiteObjects.NoOfObjects(); ++i)
    model.objects.push_back(state.SiteObjects.Item(i));
  return model;
}

// HOME above ABOUT and NEWS, NEWS above ITEM; OTHER alone.
void Build(TestSite& site) {
  for (const char* ref : {"HOME", "ABOUT", "NEWS", "ITEM", "OTHER"})
    site.Add(ref, std::string(ref) + ".tpl", "Page");
  site.Link("HOME", "ABOUT");
  site.Link("HOME", "NEWS");
  site.Link("NEWS", "ITEM");
  site.state.SiteOptions.SrcDir = "/src";
}

// text is given to RecordedChange and is also what the undo and redo texts must contain.
struct Case {
  const char* text;
  std::function<void(TestSite&)> command;
};

TEST(UndoStack, EveryCommandThatChangesTheModelIsUndoneAndRedoneExactly) {
  const std::vector<Case> cases{
      {"New Web Object",
       [](TestSite& site) {
         WebObj& obj = AddObj(site.state, "Page");
         obj.RefName = "FRESH";
         site.state.fSiteChanged = true;
       }},
      {"Properties",
       [](TestSite& site) {
         site.Obj("NEWS").Name = "News of the day";
         // Assigning to a field raises no flag, so a command that edits an object directly has to
         // set it.
         site.state.fSiteChanged = true;
       }},
      {"Remove Web Object",
       [](TestSite& site) {
         RemoveObjects(site.state, {"ABOUT", "NEWS"});
       }},
      {"Paste",
       [](TestSite& site) {
         site.ui.SetClipboardText("NEWS");
         // NEWS is taken, so the paste needs another name. The name and the answer are queued
         // first because PasteCmd asks for them while it runs.
         site.ui.QueueInput("NEWS2");
         site.ui.QueueAnswer(MsgAnswer::Yes);
         ASSERT_EQ(PasteCmd(site.state), "NEWS2");
       }},
      {"Change Reference Name",
       [](TestSite& site) { ASSERT_FALSE(RenameRef(site.state, "NEWS", "LATEST")); }},
      {"Link", [](TestSite& site) { ASSERT_FALSE(LinkChild(site.state, "OTHER", "ITEM")); }},
      {"Unlink", [](TestSite& site) { ASSERT_TRUE(UnlinkParents(site.state, "NEWS")); }},
      {"Site Options",
       [](TestSite& site) {
         site.state.SiteOptions.TargetDir = "/target";
         site.state.fSiteChanged = true;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TestSite site;
    Build(site);
    const SiteModel before = ModelOf(site.state);
    {
      RecordedChange change(site.state, c.text);
      c.command(site);
    }
    const SiteModel after = ModelOf(site.state);
    // Without this, a command that did nothing would pass the comparisons with before and after.
    ASSERT_NE(after, before);
    EXPECT_EQ(site.state.Undo.UndoText(), std::string("Undo ") + c.text);
    EXPECT_EQ(UndoCmd(site.state), c.text);
    EXPECT_EQ(ModelOf(site.state), before);
    EXPECT_FALSE(site.state.fSiteChanged);
    // The lookup by name has to work again too, above all after the rename, where NEWS was LATEST
    // for a while.
    EXPECT_EQ(GetObj(site.state, "NEWS")->RefName, "NEWS");
    EXPECT_EQ(site.state.Undo.RedoText(), std::string("Redo ") + c.text);
    EXPECT_EQ(RedoCmd(site.state), c.text);
    EXPECT_EQ(ModelOf(site.state), after);
    EXPECT_TRUE(site.state.fSiteChanged);
    // A redone change must be undoable again.
    UndoCmd(site.state);
    EXPECT_EQ(ModelOf(site.state), before);
  }
}

TEST(UndoStack, StepsBackThroughManyChangesAndANewChangeDropsWhatCouldBeRedone) {
  TestSite site;
  Build(site);
  const SiteModel start = ModelOf(site.state);
  {
    RecordedChange change(site.state, "Remove Web Object");
    RemoveObjects(site.state, {"ITEM"});
  }
  // This is the state between the two changes, so the first undo must stop here and not go back to
  // start.
  const SiteModel removed = ModelOf(site.state);
  {
    RecordedChange change(site.state, "Change Reference Name");
    ASSERT_FALSE(RenameRef(site.state, "HOME", "START"));
  }
  EXPECT_EQ(UndoCmd(site.state), "Change Reference Name");
  EXPECT_EQ(ModelOf(site.state), removed);
  EXPECT_EQ(UndoCmd(site.state), "Remove Web Object");
  EXPECT_EQ(ModelOf(site.state), start);
  // With nothing left to undo the result is empty, and the menu text is the bare word.
  EXPECT_EQ(UndoCmd(site.state), "");
  EXPECT_EQ(site.state.Undo.UndoText(), "Undo");

  // Only the removal is redone, so the rename is still waiting when Unlink is recorded; recording
  // it drops the rename.
  EXPECT_EQ(RedoCmd(site.state), "Remove Web Object");
  {
    RecordedChange change(site.state, "Unlink");
    ASSERT_TRUE(UnlinkParents(site.state, "ABOUT"));
  }
  EXPECT_FALSE(site.state.Undo.CanRedo());
  EXPECT_EQ(RedoCmd(site.state), "");
  EXPECT_EQ(UndoCmd(site.state), "Unlink");
  EXPECT_EQ(ModelOf(site.state), removed);
}

TEST(UndoStack, ACommandThatChangesNothingIsNotRecorded) {
  TestSite site;
  Build(site);
  {
    RecordedChange change(site.state, "Change Reference Name");
    EXPECT_TRUE(RenameRef(site.state, "HOME", "NEWS"));  // refused: taken
  }
  EXPECT_FALSE(site.state.Undo.CanUndo());
}

TEST(UndoStack, TheChangedFlagFollowsTheSavedStateAndChangesTheStackDoesNotRecord) {
  TestSite site;
  Build(site);
  {
    RecordedChange change(site.state, "Remove Web Object");
    RemoveObjects(site.state, {"OTHER"});
  }
  // Saved marks this point of the stack as the stored state, and the flag is lowered separately.
  // Undo then moves away from the mark and raises the flag; redo comes back to it and lowers it.
  site.state.Undo.Saved();
  site.state.fSiteChanged = false;
  EXPECT_EQ(UndoCmd(site.state), "Remove Web Object");
  EXPECT_TRUE(site.state.fSiteChanged);
  RedoCmd(site.state);
  EXPECT_FALSE(site.state.fSiteChanged);

  // Generation stamps a page: no undo goes back to what the file holds, and the stamp of an
  // object the undone command did not touch stays.
  site.Obj("HOME").Generated = MakeDateTime(2026, 12, 13);
  // This edit is made outside a RecordedChange. Coming back to the saved point must therefore
  // leave the flag raised, unlike above.
  site.state.fSiteChanged = true;
  UndoCmd(site.state);
  RedoCmd(site.state);
  EXPECT_TRUE(site.state.fSiteChanged);
  EXPECT_EQ(site.Obj("HOME").Generated, MakeDateTime(2026, 12, 13));

  site.state.Undo.Clear();
  EXPECT_FALSE(site.state.Undo.CanUndo());
}

}  // namespace
}  // namespace tessarin
