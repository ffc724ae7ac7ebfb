/*
 * Checks that AutoAdd turns the files lying in a site folder into child objects of that folder's
 * object. The fixture builds a site whose source directory is a real temporary folder; a test
 * writes files there, queues the user's answers, runs AutoAdd and compares the returned pairs, the
 * object list and the messages shown. Answers are used in the order they were queued, so they must
 * be queued before the call that asks for them. The folder object and the site are shared between
 * calls in one test, which is how a second run over the same folder is checked.
 */
#include "model/autoadd.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/tempdir.h"
#include "support/testsite.h"

namespace tessarin {
namespace {

using testing_support::TempDir;
using testing_support::TestSite;

class AutoAddTest : public ::testing::Test {
 protected:
  AutoAddTest() {
    site.state.SiteOptions.SrcDir = dir.Path();
    TypeObj& page = site.AddType("Page", "htm");
    page.AddAttrib("title", "Untitled");
    page.AttribExpr = "<a href=\"%file%\">%title%</a>";
    site.AddType("Image", ".gif");
    site.AddType("Folder", "");
    folder = &site.Add("pics", "pics", "Folder");
  }

  // Joins reference and file name into one string, so that a single comparison checks the pairs,
  // their number and their order.
  std::vector<std::string> Refs(const std::vector<AutoAddedObj>& added) {
    std::vector<std::string> refs;
    for (const AutoAddedObj& a : added) refs.push_back(a.RefName + " " + a.Filename);
    return refs;
  }

  TempDir dir;
  TestSite site;
  // Points into the site's object list and is used after AutoAdd has added more objects, so the
  // tests rely on an object keeping its address while the list grows.
  WebObj* folder = nullptr;
};

TEST(AutoRefName, EveryDotBecomesAnUnderscoreAndRefFollows) {
  const std::pair<std::string, std::string> cases[] = {
      {"logo.gif", "logo_gif_ref"}, {"a.b.htm", "a_b_htm_ref"}, {"noext", "noext_ref"},
      {"x..htm", "x__htm_ref"},     {"Ab.HTM", "Ab_HTM_ref"},   {"a b.htm", "a b_htm_ref"},
  };
  // The dots are replaced one for one and nothing else is changed: x..htm becomes x__htm_ref with
  // two underscores, while the capitals in Ab.HTM and the space in a b.htm stay.
  for (const auto& [file, ref] : cases) EXPECT_EQ(AutoRefName(file), ref) << file;
}

TEST_F(AutoAddTest, KnownFilesDirectlyInsideBecomeChildrenInByteOrder) {
  // Three of the six names must be left out: notes.txt has no type, .hidden.htm starts with a dot,
  // and sub/inner.htm lies one level deeper. Byte order puts the capital Z before the small
  // letters.
  for (const char* name : {"logo.gif", "a.b.htm", "Z.htm", "notes.txt", ".hidden.htm", "sub/inner.htm"})
    dir.Write(std::string("pics/") + name, "x");

  const auto added = AutoAdd(site.state, *folder, "pics");
  EXPECT_EQ(Refs(added), (std::vector<std::string>{"Z_htm_ref pics\\Z.htm", "a_b_htm_ref pics\\a.b.htm",
                                                   "logo_gif_ref pics\\logo.gif"}));
  EXPECT_EQ(folder->Children(), (std::vector<std::string>{"Z_htm_ref", "a_b_htm_ref", "logo_gif_ref"}));
  EXPECT_TRUE(site.ui.Messages().empty());

  const WebObj& page = site.Obj("a_b_htm_ref");
  EXPECT_EQ(page.ObjType, "Page");
  EXPECT_EQ(page.Parents(), std::vector<std::string>{"pics"});
  EXPECT_EQ(page.Name, "");
  EXPECT_EQ(page.GetAttribValue(1), "Untitled");
  EXPECT_EQ(page.CrDate, site.clock.Now());
  EXPECT_EQ(page.Generated, NeverDate());
  // The reference text was computed before the file name was set.
  EXPECT_EQ(page.RefVal, "<a href=''>Untitled</a>");
  EXPECT_EQ(site.Obj("logo_gif_ref").ObjType, "Image");
}

// Objects already hold the automatic names of both files, so each file leads to a question before
// it can be added.
TEST_F(AutoAddTest, ATakenNameIsAskedForAndAnEmptyAnswerSkipsTheFile) {
  dir.Write("pics/a.htm", "x");
  dir.Write("pics/b.htm", "x");
  site.Add("a_htm_ref");
  site.Add("b_htm_ref");
  site.ui.QueueInput("a_htm_ref");  // taken as well: asked again
  site.ui.QueueInput("second_a");
  site.ui.QueueInput("");

  const auto added = AutoAdd(site.state, *folder, "pics");
  EXPECT_EQ(Refs(added), std::vector<std::string>{"second_a pics\\a.htm"});
  // Two questions for a.htm, whose first answer was taken, and one for b.htm, whose empty answer
  // ends the asking.
  ASSERT_EQ(site.ui.Inputs().size(), 3u);
  EXPECT_EQ(site.ui.Inputs()[0].prompt,
            "Automatic reference is not unique, please enter a new reference\r\n");
  EXPECT_EQ(site.ui.Inputs()[0].defaultText, "COPY_OF_a_htm_ref");
  EXPECT_EQ(site.ui.Inputs()[1].title, "Tessarin: a_htm_ref Already exists. Try again");
  EXPECT_EQ(site.ui.Inputs()[2].defaultText, "COPY_OF_b_htm_ref");
  // Nothing is left behind for the skipped file.
  EXPECT_EQ(site.state.SiteObjects.NoOfObjects(), 4);
  EXPECT_EQ(folder->Children(), std::vector<std::string>{"second_a"});
}

TEST_F(AutoAddTest, TheNameOfAnUnreadableObjectIsAskedForAgain) {
  dir.Write("pics/a.htm", "x");
  site.Add("a_htm_ref");
  // No object holds this name, yet it is refused, because an object called this could not be told
  // from an unreadable one.
  site.ui.QueueInput(kDamagedRefName);
  site.ui.QueueInput("second_a");
  const auto added = AutoAdd(site.state, *folder, "pics");
  EXPECT_EQ(Refs(added), std::vector<std::string>{"second_a pics\\a.htm"});
  ASSERT_EQ(site.ui.Inputs().size(), 2u);
  EXPECT_EQ(site.ui.Inputs()[1].title,
            "Tessarin: FATAL:ERROR is the name of an unreadable object. Try again");
}

TEST_F(AutoAddTest, RunningTwiceAsksForEveryFile) {
  dir.Write("pics/a.htm", "x");
  AutoAdd(site.state, *folder, "pics");
  // The check looks at the reference, not at the file name: a.htm already belongs to a_htm_ref,
  // yet a second object for the same file is made under the new name.
  site.ui.QueueInput("again");
  EXPECT_EQ(Refs(AutoAdd(site.state, *folder, "pics")), std::vector<std::string>{"again pics\\a.htm"});
  EXPECT_EQ(folder->Children(), (std::vector<std::string>{"a_htm_ref", "again"}));
}

TEST_F(AutoAddTest, NamesTheSiteFileCannotHoldAreSkippedWithAMessage) {
  dir.Write("pics/say \"hi\".htm", "x");
  dir.Write("pics/two\nlines.htm", "x");
  dir.Write("pics/ok.htm", "x");
  const auto added = AutoAdd(site.state, *folder, "pics");
  EXPECT_EQ(Refs(added), std::vector<std::string>{"ok_htm_ref pics\\ok.htm"});
  // One message for each refused file; ok.htm is added although its neighbours were refused.
  ASSERT_EQ(site.ui.Messages().size(), 2u);
  EXPECT_EQ(
      site.ui.Messages()[0].text,
      "The file pics\\say \"hi\".htm was not added: its name holds a double quote or a line break, which "
      "the site file cannot keep.");
  EXPECT_EQ(site.ui.Messages()[0].style, MsgStyle::Exclamation);
}

TEST_F(AutoAddTest, LinksLeadingOutOfTheSourceDirectoryAreSkippedWithAMessage) {
  namespace fs = std::filesystem;
  TempDir outside;
  outside.Write("passwd.htm", "secret");
  outside.Write("elsewhere/page.htm", "x");
  dir.Write("pics/inside.htm", "x");
  // What counts is where a link ends: out.htm points outside and is refused, within.htm points at
  // a file in the source directory and is added like a plain file.
  fs::create_symlink(outside.Path("passwd.htm"), dir.Path("pics/out.htm"));
  fs::create_symlink(dir.Path("pics/inside.htm"), dir.Path("pics/within.htm"));
  fs::create_directory_symlink(outside.Path("elsewhere"), dir.Path("away"));
  site.Add("away", "away", "Folder");
  const auto added = AutoAdd(site.state, *folder, "pics");
  EXPECT_EQ(Refs(added),
            (std::vector<std::string>{"inside_htm_ref pics\\inside.htm", "within_htm_ref pics\\within.htm"}));
  // page.htm is itself an ordinary file here; it is refused because the folder it is reached
  // through is a link that leads outside.
  EXPECT_TRUE(AutoAdd(site.state, site.Obj("away"), "away").empty());
  EXPECT_EQ(
      site.ui.MessageTexts(),
      (std::vector<std::string>{
          "The file pics\\out.htm was not added: it is a symbolic link (or lies in a linked folder) that "
          "leads outside the source directory.",
          "The file away\\page.htm was not added: it is a symbolic link (or lies in a linked folder) that "
          "leads outside the source directory."}));
}

TEST_F(AutoAddTest, AFolderPathThatIsNoDirectoryIsReported) {
  dir.Write("plain.htm", "x");
  // One name does not exist and the other is a file. Clearing the messages first lets each pass
  // count just its own.
  for (const std::string folderName : {"missing", "plain.htm"}) {
    site.ui.Clear();
    EXPECT_TRUE(AutoAdd(site.state, *folder, folderName).empty());
    ASSERT_EQ(site.ui.Messages().size(), 1u);
    EXPECT_EQ(site.ui.Messages()[0].text,
              "Could not add items as directory " + dir.Path(folderName) + " is not valid.");
    EXPECT_EQ(site.ui.Messages()[0].style, MsgStyle::Exclamation);
  }
  EXPECT_EQ(folder->NoOfChildren(), 0);
}

TEST_F(AutoAddTest, AFolderWithoutAFileNameAddsTheSourceDirectorysFiles) {
  dir.Write("index.htm", "x");
  dir.Write("notes.txt", "x");
  // The directory searched comes from the last argument, not from the folder object. With an empty
  // one the stored name has no folder part and no leading backslash.
  EXPECT_EQ(Refs(AutoAdd(site.state, *folder, "")), std::vector<std::string>{"index_htm_ref index.htm"});
}

}  // namespace
}  // namespace tessarin
