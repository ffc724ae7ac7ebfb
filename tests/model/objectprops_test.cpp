/*
 * Checks what happens behind the Properties dialog: choosing a file, changing the type, adding
 * children and pressing OK. A test fills a working copy, either fresh or copied from a stored
 * object, puts the values of the dialog's boxes in a PropertiesInput and hands both to
 * StoreProperties, whose last argument tells an edit of an existing object from a new one. The
 * site, the scripted user interface, the clock and a temporary source folder are shared through
 * the fixture. Replies have to be queued before the call, and the messages left afterwards show
 * which checks ran and in what order.
 */
#include "model/objectprops.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "model/templatecopy.h"
#include "support/tempdir.h"
#include "support/testsite.h"

namespace tessarin {
namespace {

using testing_support::TempDir;
using testing_support::TestSite;
using Strings = std::vector<std::string>;

// Expected both when a single child is refused and when OK refuses a whole child list.
constexpr const char* kLoop = "This relationship will result in an infinite loop. It cannot be added.";

TEST(RelativeToSrcDir, OnlyALeadingSourceDirectoryIsRemovedExactly) {
  struct Case {
    std::string srcDir, chosen, file;
    bool inside;
  };
  // The directory must match from the start, up to a separator, and leave a name behind. For /a
  // the path /a/b/a/c.htm loses just its first /a, /ab/c.htm does not match at all, and /a/ leaves
  // nothing, so it counts as outside. An outside path comes back unchanged, with its forward
  // slashes; an inside one gets backslashes.
  const Case cases[] = {
      {"/a", "/a/b/a/c.htm", "b\\a\\c.htm", true},
      {"/site", "/site/pages/a.htm", "pages\\a.htm", true},
      {"\\srv\\site", "/srv/site/a.htm", "a.htm", true},
      {"/a", "/ab/c.htm", "/ab/c.htm", false},
      {"/a", "/A/c.htm", "/A/c.htm", false},  // names differ in case on this file system
      {"/a", "/x/a/c.htm", "/x/a/c.htm", false},
      {"/a", "/a/", "/a/", false},
  };
  for (const Case& c : cases) {
    const RelativeName name = RelativeToSrcDir(c.srcDir, c.chosen);
    EXPECT_EQ(name.file, c.file) << c.chosen;
    EXPECT_EQ(name.inside, c.inside) << c.chosen;
  }
}

TEST(NoQuotes, EveryDoubleQuoteBecomesAnApostrophe) {
  EXPECT_EQ(NoQuotes("say \"hi\" \"\""), "say 'hi' ''");
  EXPECT_EQ(NoQuotes("plain"), "plain");
}

// The source directory is a subfolder of the temporary folder, so that templates and other files
// can be placed beside it, outside the site.
class PropertiesTest : public ::testing::Test {
 protected:
  PropertiesTest() {
    site.state.SiteOptions.SrcDir = dir.Path("src");
    std::filesystem::create_directories(dir.Path("src"));
    TypeObj& page = site.AddType("Page", "htm");
    page.AddAttrib("title", "Home");
    page.AddAttrib("width", "5");
    page.AttribExpr = "<b>%title%</b>";
    site.AddType("Plain", "txt");
    site.AddType("Folder", "");
  }

  // A working copy of a stored object, as the Properties command makes it.
  WebObj EditCopy(const std::string& ref) {
    WebObj tmp;
    CopyObj(site.state, site.Obj(ref), tmp);
    return tmp;
  }

  // The boxes as they stand when the user has changed nothing. A test then overwrites just the
  // fields it is about; the missing file answer, template path and automatic adding keep their
  // defaults.
  PropertiesInput Input(const WebObj& tmp, const std::string& ref) {
    PropertiesInput in;
    in.ObjType = tmp.ObjType;
    in.RefName = ref;
    in.Filename = tmp.Filename;
    in.Name = tmp.Name;
    in.Children = tmp.Children();
    return in;
  }

  TempDir dir;
  TestSite site;
};

TEST_F(PropertiesTest, BrowseTakesANameRelativeToTheSourceDirectory) {
  // The chosen file is never created: only its path is looked at.
  site.ui.QueueFile(dir.Path("src/pages/a.htm"));
  EXPECT_EQ(BrowseForFile(site.state, "Page"), "pages\\a.htm");
  EXPECT_EQ(site.ui.FileDialogs()[0].filter, TypeFileFilter("Page", "htm"));
  EXPECT_TRUE(site.ui.Messages().empty());

  site.ui.QueueFile("/elsewhere/b.htm");
  // A file outside is still accepted, with its full path; the message is a warning and not a
  // refusal.
  EXPECT_EQ(BrowseForFile(site.state, "Page"), "/elsewhere/b.htm");
  EXPECT_EQ(site.ui.MessageTexts(),
            Strings{"/elsewhere/b.htm is not in the source directory " + dir.Path("src") +
                    ". This will cause problems for processes that act on this filename."});

  site.ui.QueueFile("");
  EXPECT_EQ(BrowseForFile(site.state, "Page"), std::nullopt);
  EXPECT_EQ(BrowseForFile(site.state, "Folder"), std::nullopt);
  // Four calls but three dialogs: the cancelled one gave no name, and for Folder no file dialog
  // was opened at all.
  EXPECT_EQ(site.ui.FileDialogs().size(), 3u);
}

TEST_F(PropertiesTest, ChangingTheTypeOfANewObjectTakesTheTypesAttributesWithoutAsking) {
  WebObj tmp;
  // An attribute the new type does not have, to show that the list is replaced and not merged: two
  // attributes are left, not three.
  tmp.AddAttrib("own", "1");
  EXPECT_EQ(ChangeType(site.state, tmp, "Page", false), TypeChange::Reinitialised);
  EXPECT_EQ(tmp.ObjType, "Page");
  EXPECT_EQ(tmp.NoOfAttribs(), 2);
  EXPECT_EQ(tmp.GetAttrib(1), "title");
  EXPECT_EQ(tmp.AttribExpr, "<b>%title%</b>");
  // The preview is computed at once from the type's default, title being Home.
  EXPECT_EQ(tmp.RefVal, "<b>Home</b>");
  EXPECT_TRUE(site.ui.Messages().empty());

  // The same type again, or an empty box, does nothing.
  EXPECT_EQ(ChangeType(site.state, tmp, "Page", false), TypeChange::Unchanged);
  EXPECT_EQ(ChangeType(site.state, tmp, "", true), TypeChange::Unchanged);
  // A type without attributes empties the list but keeps the expression and preview.
  EXPECT_EQ(ChangeType(site.state, tmp, "Plain", false), TypeChange::Reinitialised);
  EXPECT_EQ(tmp.NoOfAttribs(), 0);
  EXPECT_EQ(tmp.AttribExpr, "<b>%title%</b>");
  EXPECT_EQ(tmp.RefVal, "<b>Home</b>");
  EXPECT_TRUE(site.ui.Messages().empty());
}

TEST_F(PropertiesTest, ChangingTheTypeOfAnExistingObjectAsksFirst) {
  WebObj tmp;
  tmp.ObjType = "Plain";
  tmp.AddAttrib("own", "1");
  // No keeps the attributes but not the old type: the object becomes a Page that still has its
  // single attribute.
  site.ui.QueueAnswer(MsgAnswer::No);
  EXPECT_EQ(ChangeType(site.state, tmp, "Page", true), TypeChange::Kept);
  EXPECT_EQ(tmp.ObjType, "Page");
  EXPECT_EQ(tmp.NoOfAttribs(), 1);
  ASSERT_EQ(site.ui.Messages().size(), 1u);
  EXPECT_EQ(site.ui.Messages()[0].text, "Do you want to re-initialise the attributes from this new Type?");
  EXPECT_EQ(site.ui.Messages()[0].style, MsgStyle::YesNoQuestion);

  // The type is set back because asking for the type the object already has would return Unchanged
  // without a question.
  tmp.ObjType = "Plain";
  site.ui.QueueAnswer(MsgAnswer::Yes);
  EXPECT_EQ(ChangeType(site.state, tmp, "Page", true), TypeChange::Reinitialised);
  EXPECT_EQ(tmp.NoOfAttribs(), 2);
  EXPECT_EQ(tmp.GetAttrib(1), "title");
}

TEST_F(PropertiesTest, AnUnknownTypeIsReportedAndChangesNothing) {
  WebObj tmp;
  tmp.ObjType = "Page";
  // Type names are compared with their case, so page does not find Page. The check comes before
  // the question about attributes, so no answer is queued.
  EXPECT_EQ(ChangeType(site.state, tmp, "page", true), TypeChange::Invalid);
  EXPECT_EQ(tmp.ObjType, "Page");
  ASSERT_EQ(site.ui.Messages().size(), 1u);
  EXPECT_EQ(site.ui.Messages()[0].text, "page is not a valid type");
  EXPECT_EQ(site.ui.Messages()[0].style, MsgStyle::Exclamation);
}

TEST_F(PropertiesTest, AChildMustNameAnObjectThatIsNeitherItselfNorAnAncestor) {
  site.Add("root");
  site.Add("mid");
  site.Add("leaf");
  site.Add("other");
  site.Link("root", "mid");
  site.Link("mid", "leaf");
  // The chain is root, mid, leaf. Leaf may not take mid or root, since both are above it, but root
  // may take leaf, which is already below it and closes no circle. An object not yet stored has no
  // ancestors, so it can take root; its own name is not found in the site and is therefore
  // NotValid rather than Loop.
  const struct {
    std::string ref, child;
    ChildCheck expected;
  } cases[] = {
      {"leaf", "other", ChildCheck::Accepted},
      {"leaf", "leaf", ChildCheck::Loop},
      {"leaf", "mid", ChildCheck::Loop},
      {"leaf", "root", ChildCheck::Loop},
      {"root", "leaf", ChildCheck::Accepted},
      {"leaf", "nobody", ChildCheck::NotValid},
      {"leaf", "", ChildCheck::NotValid},
      {"new one", "root", ChildCheck::Accepted},
      {"new one", "new one", ChildCheck::NotValid},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CheckNewChild(site.state, c.ref, c.child), c.expected) << c.ref << " " << c.child;

  ShowChildRefusal(site.state, ChildCheck::NotValid, "nobody");
  ShowChildRefusal(site.state, ChildCheck::Loop, "mid");
  // An accepted child shows nothing, so a caller can pass on the result of the check without
  // testing it first.
  ShowChildRefusal(site.state, ChildCheck::Accepted, "other");
  EXPECT_EQ(site.ui.MessageTexts(), (Strings{"nobody is not a valid Reference", kLoop}));
  EXPECT_EQ(site.ui.Messages()[1].style, MsgStyle::Plain);
}

TEST_F(PropertiesTest, ANewObjectIsAppendedWithItsChildrenLinkedBothWays) {
  site.Add("kid", "", "Plain");
  dir.Write("src/new.htm", "x");
  WebObj tmp;
  // The order matters: the first call stamps the creation date, the type then brings its
  // attributes with their defaults, and only after that can a value be entered that the type
  // change does not overwrite.
  InitNewTmpItem(site.state, tmp);
  ChangeType(site.state, tmp, "Page", false);
  // Adding a name that is already there replaces its value, so Home becomes Mine in the preview.
  tmp.AddAttrib("title", "Mine");
  PropertiesInput in = Input(tmp, "page_ref");
  in.Filename = "new.htm";
  in.Name = "A page";
  // The repeated kid is linked once, and gone, which names no object, is dropped without a
  // message.
  in.Children = {"kid", "kid", "gone"};
  // Moves the clock by one so that the creation date and the date of the update can be told apart.
  site.clock.Set(site.clock.Now() + 1);

  ASSERT_EQ(StoreProperties(site.state, tmp, in, false), StoreOutcome::Stored);
  ASSERT_EQ(site.state.SiteObjects.NoOfObjects(), 2);
  const WebObj& page = site.state.SiteObjects.Item(2);
  EXPECT_EQ(page.RefName, "page_ref");
  EXPECT_EQ(page.ObjType, "Page");
  EXPECT_EQ(page.Name, "A page");
  EXPECT_EQ(page.Filename, "new.htm");
  EXPECT_EQ(page.RefVal, "<b>Mine</b>");
  EXPECT_EQ(page.Children(), Strings{"kid"});
  EXPECT_EQ(site.Obj("kid").Parents(), Strings{"page_ref"});
  EXPECT_EQ(page.CrDate, site.clock.Now() - 1);  // stamped when the dialog opened
  EXPECT_EQ(page.Updated, site.clock.Now());
  EXPECT_EQ(page.Generated, NeverDate());
  EXPECT_TRUE(site.state.fSiteChanged);
  EXPECT_TRUE(site.ui.Messages().empty());
}

TEST_F(PropertiesTest, OkRefusesAnEmptyOrTakenTokenNameAndKeepsAMadeTemplate) {
  site.Add("taken");
  const std::string templ = dir.Write("page.tpl", "template");
  WebObj tmp;
  PropertiesInput in;
  in.ObjType = "Page";
  in.Filename = "made.htm";
  EXPECT_EQ(StoreProperties(site.state, tmp, in, false), StoreOutcome::Stayed);
  // The missing reference is the one message, although made.htm does not exist either: an empty
  // name is refused before the file is asked about.
  EXPECT_EQ(site.ui.MessageTexts(), Strings{"You must enter a REFERENCE value for an object"});

  site.ui.Clear();
  in.RefName = "taken";
  // Yes leads on to a file dialog, which returns the template to copy.
  site.ui.QueueAnswer(MsgAnswer::Yes);
  site.ui.QueueFile(templ);
  EXPECT_EQ(StoreProperties(site.state, tmp, in, false), StoreOutcome::Stayed);
  EXPECT_EQ(site.ui.MessageTexts(),
            (Strings{"This object does not exist. Do you want to copy an existing file or template?",
                     "There is already an Object with Token Name taken. This must be unique."}));
  EXPECT_EQ(site.ui.Messages()[0].style, MsgStyle::YesNoCancelQuestion);
  // Whether the name is taken is checked after the copy was made, and the refusal does not delete
  // the file. Pressing OK again with a free name then finds the file in place.
  EXPECT_EQ(TempDir::Read(dir.Path("src/made.htm")), "template");
  EXPECT_EQ(site.state.SiteObjects.NoOfObjects(), 1);
  EXPECT_FALSE(site.state.fSiteChanged);
}

TEST_F(PropertiesTest, AMissingFileIsAskedAboutUnlessAnsweredBeforehand) {
  // The replies are those queued for the message box, and their number is also the number of
  // messages expected; copied tells whether the object's file exists afterwards.
  struct Case {
    MissingFileAnswer answer;
    std::vector<MsgAnswer> replies;
    StoreOutcome outcome;
    bool copied;
  };
  const std::string templ = dir.Write("page.tpl", "template");
  // Cancel keeps the dialog open, while No stores the object without a file. An answer given
  // beforehand has the same effect with no message, and a Yes then takes templatePath instead of
  // opening a file dialog.
  const Case cases[] = {
      {MissingFileAnswer::Ask, {MsgAnswer::Cancel}, StoreOutcome::Stayed, false},
      {MissingFileAnswer::Ask, {MsgAnswer::No}, StoreOutcome::Stored, false},
      {MissingFileAnswer::No, {}, StoreOutcome::Stored, false},
      {MissingFileAnswer::Yes, {}, StoreOutcome::Stored, true},
  };
  int n = 0;
  for (const Case& c : cases) {
    const std::string ref = "obj" + std::to_string(++n);
    site.ui.Clear();
    for (MsgAnswer reply : c.replies) site.ui.QueueAnswer(reply);
    WebObj tmp;
    PropertiesInput in;
    in.ObjType = "Page";
    in.RefName = ref;
    in.Filename = ref + ".htm";
    in.missingFile = c.answer;
    in.templatePath = templ;
    EXPECT_EQ(StoreProperties(site.state, tmp, in, false), c.outcome) << ref;
    EXPECT_EQ(std::filesystem::exists(dir.Path("src/" + ref + ".htm")), c.copied) << ref;
    EXPECT_EQ(site.ui.Messages().size(), c.replies.size()) << ref;
    // A reply left in the queue would mean that an expected question was never asked.
    EXPECT_EQ(site.ui.UnusedAnswers(), 0u);
  }
}

TEST_F(PropertiesTest, AnEmptyFileNameOrAnExistingFileAsksNothing) {
  dir.Write("src/there.htm", "x");
  // With no file name there is nothing to look for, and there.htm is found. The references are r
  // and rthere.htm, so the second object does not run into the first.
  for (const std::string file : {"", "there.htm"}) {
    WebObj tmp;
    PropertiesInput in;
    in.ObjType = "Page";
    in.RefName = "r" + file;
    in.Filename = file;
    EXPECT_EQ(StoreProperties(site.state, tmp, in, false), StoreOutcome::Stored) << file;
  }
  EXPECT_TRUE(site.ui.Messages().empty());
}

TEST_F(PropertiesTest, AFolderObjectsDirectoryIsMadeOnYesAndAFailureKeepsTheDialogOpen) {
  WebObj tmp;
  PropertiesInput in;
  in.ObjType = "Folder";
  in.RefName = "pics";
  // The parent folder no does not exist, and only the last level of a path is made, so the attempt
  // fails even after Yes.
  in.Filename = "no\\pics";
  site.ui.QueueAnswer(MsgAnswer::Yes);
  EXPECT_EQ(StoreProperties(site.state, tmp, in, false), StoreOutcome::Stayed);
  EXPECT_EQ(site.ui.MessageTexts(), (Strings{"Create directory no\\pics?",
                                             "Could not make directory " + dir.Path("src") + "/no/pics"}));
  EXPECT_EQ(site.ui.Messages()[1].style, MsgStyle::Exclamation);
  EXPECT_EQ(site.state.SiteObjects.NoOfObjects(), 0);

  site.ui.Clear();
  in.Filename = "pics";
  // The directory has to exist before files are added from it; in the other order AutoAdd would
  // report that it is not valid, and there would be a second message.
  in.fAutoAdd = true;
  site.ui.QueueAnswer(MsgAnswer::Yes);
  EXPECT_EQ(StoreProperties(site.state, tmp, in, false), StoreOutcome::Stored);
  EXPECT_TRUE(std::filesystem::is_directory(dir.Path("src/pics")));
  EXPECT_EQ(site.ui.MessageTexts(), Strings{"Create directory pics?"});
}

TEST_F(PropertiesTest, AFolderObjectsDirectoryIsNeverMadeThroughALinkedFolder) {
  TempDir outside;
  std::filesystem::create_directory_symlink(outside.Path(), dir.Path("src/linked"));
  WebObj tmp;
  PropertiesInput in;
  in.ObjType = "Folder";
  in.RefName = "pics";
  in.Filename = "linked\\pics";
  // Answered beforehand, so the failure is the only message. The link itself is a valid directory,
  // and creating pics would succeed outside the source folder if links were followed.
  in.missingFile = MissingFileAnswer::Yes;
  EXPECT_EQ(StoreProperties(site.state, tmp, in, false), StoreOutcome::Stayed);
  EXPECT_FALSE(outside.Exists("pics"));
  EXPECT_EQ(site.ui.MessageTexts(), Strings{"Could not make directory " + dir.Path("src") + "/linked/pics"});
}

TEST_F(PropertiesTest, AutoAddRunsForACheckedFolderObject) {
  dir.Write("src/pics/a.htm", "x");
  dir.Write("src/pics/b.htm", "x");
  for (const bool autoAdd : {false, true}) {
    WebObj tmp;
    PropertiesInput in;
    in.ObjType = "Folder";
    in.RefName = autoAdd ? "with" : "without";
    in.Filename = "pics";
    in.fAutoAdd = autoAdd;
    // The first pass adds no files and leaves this reply unused; the second needs a single one,
    // because b_htm_ref is still free.
    site.ui.QueueInput("second");  // the automatic name of a.htm is taken the second time
    if (autoAdd) site.Add("a_htm_ref");
    ASSERT_EQ(StoreProperties(site.state, tmp, in, false), StoreOutcome::Stored);
  }
  EXPECT_EQ(site.Obj("without").NoOfChildren(), 0);
  EXPECT_EQ(site.Obj("with").Children(), (Strings{"second", "b_htm_ref"}));
}

TEST_F(PropertiesTest, EditingStoresTheCopyAndKeepsWhatTheMainWindowChangedMeanwhile) {
  WebObj& obj = site.Add("obj", "", "Page");
  site.Add("p1");
  site.Add("p2");
  site.Add("sib");
  site.Add("c1");
  site.Add("c2");
  site.Link("p1", "obj");
  site.Link("p1", "sib");
  site.Link("obj", "c1");
  obj.AddAttrib("title", "Old");
  obj.Generated = 100;

  // The copy is taken here, with Generated at 100 and p1 as the only parent. Everything changed in
  // the stored object from now on is unknown to it.
  WebObj tmp = EditCopy("obj");
  // Meanwhile in the main window: a new parent, and the object is generated.
  site.Link("p2", "obj");
  obj.Generated = 200;
  obj.fShowChildren = true;

  tmp.AddAttrib("title", "New");
  PropertiesInput in = Input(tmp, "obj");
  in.Name = "described";
  // The child list does come from the dialog: c1 is dropped and c2 added, and the parent lists of
  // both must follow.
  in.Children = {"c2"};
  ASSERT_EQ(StoreProperties(site.state, tmp, in, true), StoreOutcome::Stored);
  EXPECT_EQ(obj.Name, "described");
  EXPECT_EQ(obj.GetAttribValue(1), "New");
  // The parents come from the stored object. Taken from the copy, the list would lack p2, while p2
  // would still list obj as its child.
  EXPECT_EQ(obj.Parents(), (Strings{"p1", "p2"}));
  EXPECT_EQ(site.Obj("p2").Children(), Strings{"obj"});
  // The object keeps its place in its parents' child lists.
  EXPECT_EQ(site.Obj("p1").Children(), (Strings{"obj", "sib"}));
  EXPECT_EQ(obj.Children(), Strings{"c2"});
  EXPECT_TRUE(site.Obj("c1").Parents().empty());
  EXPECT_EQ(site.Obj("c2").Parents(), Strings{"obj"});
  // The copy still says 100; storing that would hide that the object was generated while the
  // dialog was open.
  EXPECT_EQ(obj.Generated, 200);
  EXPECT_TRUE(obj.fShowChildren);
  EXPECT_EQ(obj.Updated, site.clock.Now());
  // Still the six objects added above: an edit overwrites in place and appends nothing.
  EXPECT_EQ(site.state.SiteObjects.NoOfObjects(), 6);
}

TEST_F(PropertiesTest, OkStampsUpdatedEvenWhenNothingChanged) {
  WebObj& obj = site.Add("obj", "", "Page");
  obj.AddAttrib("title", "x");
  WebObj tmp = EditCopy("obj");
  // The clock is moved so that a fresh stamp differs from any date the object had before.
  site.clock.Set(site.clock.Now() + 2);
  ASSERT_EQ(StoreProperties(site.state, tmp, Input(tmp, "obj"), true), StoreOutcome::Stored);
  EXPECT_EQ(obj.Updated, site.clock.Now());
  EXPECT_TRUE(site.state.fSiteChanged);
}

TEST_F(PropertiesTest, AnObjectRemovedOrRenamedWhileOpenIsNotStored) {
  site.Add("obj");
  site.Add("kid");
  WebObj tmp = EditCopy("obj");
  PropertiesInput in = Input(tmp, "obj");
  in.Children = {"kid"};
  // After a name is changed in place the object list has to be told, or a lookup may go by the old
  // names.
  site.Obj("obj").RefName = "renamed";
  site.state.SiteObjects.NamesChanged();
  EXPECT_EQ(StoreProperties(site.state, tmp, in, true), StoreOutcome::Stayed);
  RemoveObj(site.state, "renamed");
  // Same answer for a removed object as for a renamed one, since both are found missing by the old
  // reference. A new object is not made in its place.
  EXPECT_EQ(StoreProperties(site.state, tmp, in, true), StoreOutcome::Stayed);
  EXPECT_EQ(site.ui.MessageTexts().size(), 2u);
  EXPECT_EQ(site.ui.MessageTexts()[0],
            "The object obj is no longer in the site: it was removed or renamed while this dialog was open. "
            "Nothing was stored.");
  // The check comes before any linking, so kid has not gained a parent that is gone.
  EXPECT_TRUE(site.Obj("kid").Parents().empty());
  EXPECT_EQ(site.state.SiteObjects.NoOfObjects(), 1);
}

TEST_F(PropertiesTest, OkRefusesAChildListThatWouldMakeALoop) {
  site.Add("top");
  site.Add("obj");
  site.Add("kid");
  site.Link("top", "obj");
  for (const std::string bad : {"obj", "top"}) {
    site.ui.Clear();
    WebObj tmp = EditCopy("obj");
    PropertiesInput in = Input(tmp, "obj");
    // The bad child stands behind a good one: the whole list must be checked before the first link
    // is made, or kid would keep a link from a refused OK.
    in.Children = {"kid", bad};
    in.Filename = "missing.htm";  // refused before anything is asked or made
    EXPECT_EQ(StoreProperties(site.state, tmp, in, true), StoreOutcome::Stayed) << bad;
    // The missing file would lead to a question; that the loop text is the sole message shows that
    // the loop is checked first.
    EXPECT_EQ(site.ui.MessageTexts(), Strings{kLoop});
  }
  EXPECT_TRUE(site.Obj("obj").Children().empty());
  EXPECT_TRUE(site.Obj("kid").Parents().empty());
  EXPECT_FALSE(site.state.fSiteChanged);
}

}  // namespace
}  // namespace tessarin
