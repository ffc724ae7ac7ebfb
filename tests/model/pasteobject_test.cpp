/*
 * Checks how clipboard text becomes an object in the site, from the single steps up to the whole
 * command. PasteText trims the text, ClassifyPaste turns it into a plan, CheckPaste and DoPaste
 * judge and apply that plan under a chosen name, and CopyCmd and PasteCmd run against the scripted
 * dialogs and clipboard of TestSite. The tests that need a site build a fresh one with Build, so
 * their object counts start from three. Answers and inputs must be queued before PasteCmd is
 * called, because it asks for them during the call.
 */
#include "model/pasteobject.h"

#include <gtest/gtest.h>

#include "model/renameref.h"
#include "model/siteops.h"
#include "support/testsite.h"

namespace tessarin {
namespace {

using testing_support::TestSite;
using Strings = std::vector<std::string>;

// S (a page with a file, an attribute and the child C) lies below P; the type Page has a
// default attribute that pasted files must not take.
void Build(TestSite& site) {
  // The default "Untitled" differs from the "Mine" set on S below, so a test can tell a copied
  // attribute from one filled in by the type.
  site.AddType("Page", "htm").AddAttrib("title", "Untitled");
  WebObj& source = site.Add("S", "s.htm", "Page");
  source.Name = "Source";
  source.AddAttrib("title", "Mine");
  // A fixed date unlike the test clock's shows whether a paste keeps the source's creation date or
  // takes the current time.
  source.CrDate = MakeDateTime(2020, 1, 2, 3, 4, 5);
  site.Add("C");
  site.Add("P");
  site.Link("S", "C");
  site.Link("P", "S");
}

TEST(PasteText, DropsOneLineBreakAtTheEnd) {
  // A \r\n pair counts as one break, while "S\n\n" holds two and keeps the first. Breaks inside
  // the text, as in "a\nb", stay.
  const struct {
    std::string clipboard, text;
  } cases[] = {
      {"S", "S"},       {"S\r\n", "S"}, {"S\n", "S"}, {"S\r", "S"},
      {"S\n\n", "S\n"}, {"\r\n", ""},   {"", ""},     {"a\nb", "a\nb"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(PasteText(c.clipboard), c.text) << ::testing::PrintToString(c.clipboard);
}

TEST(ClassifyPaste, ANameMakesACopyAKnownExtensionAFileAnythingElseANewReference) {
  TestSite site;
  Build(site);
  // The suggested name depends on the kind: a copy puts COPY_OF_ before the text, a file puts _ref
  // after its whole path, and a new reference is the text unchanged. The lowercase "s" is no copy,
  // because object names compare by case.
  const struct {
    std::string text;
    PasteKind kind;
    std::string typeName, defaultRef;
  } cases[] = {
      {"S", PasteKind::Copy, "", "COPY_OF_S"},
      {"pics\\new.htm", PasteKind::NewFile, "Page", "pics\\new.htm_ref"},
      {"new.HTM", PasteKind::NewRef, "", "new.HTM"},  // extensions compare exactly
      {"s", PasteKind::NewRef, "", "s"},
      {"", PasteKind::Nothing, "", ""},
  };
  for (const auto& c : cases) {
    const PastePlan plan = ClassifyPaste(site.state, c.text);
    EXPECT_EQ(plan.kind, c.kind) << c.text;
    EXPECT_EQ(plan.text, c.text);
    EXPECT_EQ(plan.typeName, c.typeName) << c.text;
    EXPECT_EQ(plan.DefaultRef(), c.defaultRef) << c.text;
  }
}

TEST(DoPaste, ACopySharesTheFileAndChildrenAndTakesTheParentsWhenAsked) {
  for (const bool sameParents : {true, false}) {
    TestSite site;
    Build(site);
    // DoPaste returns a refusal, so an empty result means that the paste went through.
    ASSERT_FALSE(DoPaste(site.state, ClassifyPaste(site.state, "S"), "N", sameParents));
    const WebObj& copy = site.Obj("N");
    EXPECT_EQ(site.state.SiteObjects.NoOfObjects(), 4);
    EXPECT_EQ(copy.Filename, "s.htm");
    EXPECT_EQ(copy.ObjType, "Page");
    EXPECT_EQ(copy.Name, "Source");
    EXPECT_EQ(copy.GetAttribValue(1), "Mine");
    EXPECT_EQ(copy.CrDate, MakeDateTime(2020, 1, 2, 3, 4, 5));
    EXPECT_EQ(copy.Children(), Strings{"C"});
    // Links are kept on both sides: N lists C as its child, and C gains N as a second parent after
    // S. This holds whether or not the parents were asked for.
    EXPECT_EQ(site.Obj("C").Parents(), (Strings{"S", "N"}));
    EXPECT_EQ(copy.Parents(), sameParents ? Strings{"P"} : Strings{});
    EXPECT_EQ(site.Obj("P").Children(), sameParents ? (Strings{"S", "N"}) : Strings{"S"});
    EXPECT_TRUE(site.state.fSiteChanged);
  }
}

TEST(DoPaste, AFileOrANewReferenceIsANewRootWithoutAttributes) {
  const struct {
    std::string text, ref, file, type;
  } cases[] = {
      {"new.htm", "new_ref", "new.htm", "Page"},
      {"just words", "just words", "", ""},
  };
  for (const auto& c : cases) {
    TestSite site;
    Build(site);
    // The last argument asks for the same parents, but these two kinds have no source object to
    // take them from, so the result is a root all the same.
    ASSERT_FALSE(DoPaste(site.state, ClassifyPaste(site.state, c.text), c.ref, true));
    // Items count from 1 and a new object goes to the end, so after the three objects of Build the
    // pasted one is number 4.
    const WebObj& pasted = site.state.SiteObjects.Item(4);
    EXPECT_EQ(pasted.RefName, c.ref);
    EXPECT_EQ(pasted.Filename, c.file);
    EXPECT_EQ(pasted.ObjType, c.type);
    // For new.htm this proves that the type's default title was not added, since Page does have
    // one.
    EXPECT_EQ(pasted.NoOfAttribs(), 0);
    EXPECT_EQ(pasted.NoOfParents(), 0);
    EXPECT_EQ(pasted.CrDate, site.clock.Now());
    EXPECT_EQ(pasted.Updated, site.clock.Now());
    EXPECT_EQ(pasted.Generated, NeverDate());
    EXPECT_EQ(pasted.Uploaded, NeverDate());
  }
}

TEST(DoPaste, RefusalsAddNothing) {
  const struct {
    std::string text, ref, refusal;
  } cases[] = {
      {"new.htm", "S", kRefTakenText},  // a taken name would break the site's key
      {"S", "P", kRefTakenText},
      {"new.htm", "a\"b", kRefQuotesText},
      {"a\"b.htm", "fine", kRefQuotesText},  // the file name could not be kept either
      {"say \"x\"", "say \"x\"", kRefQuotesText},
  };
  for (const auto& c : cases) {
    TestSite site;
    Build(site);
    const PastePlan plan = ClassifyPaste(site.state, c.text);
    // CheckPaste runs first on the same plan and must give the same refusal as DoPaste, so a
    // caller can ask in advance whether a name will do.
    const auto checked = CheckPaste(site.state, plan, c.ref);
    const auto refusal = DoPaste(site.state, plan, c.ref, true);
    // Both results must hold a refusal before their fields are read below, hence ASSERT instead of
    // EXPECT.
    ASSERT_TRUE(refusal) << c.text;
    ASSERT_TRUE(checked);
    EXPECT_EQ(refusal->text, c.refusal) << c.text;
    EXPECT_EQ(checked->text, c.refusal);
    EXPECT_EQ(refusal->style, MsgStyle::Exclamation);
    EXPECT_EQ(site.state.SiteObjects.NoOfObjects(), 3);
    EXPECT_FALSE(site.state.fSiteChanged);
  }
}

TEST(CopyCmd, PutsOnlyAnExistingObjectsNameOnTheClipboard) {
  TestSite site;
  Build(site);
  // The marker text shows that an empty or unknown name leaves the clipboard as it was instead of
  // clearing it.
  site.ui.SetClipboardText("before");
  CopyCmd(site.state, "");
  CopyCmd(site.state, "ghost");
  EXPECT_EQ(site.ui.ClipboardText(), "before");
  CopyCmd(site.state, "C");
  EXPECT_EQ(site.ui.ClipboardText(), "C");
}

TEST(PasteCmd, ACopyAsksItsNameAndWhetherToKeepTheParents) {
  TestSite site;
  Build(site);
  site.ui.SetClipboardText("S\r\n");
  site.ui.QueueInput("S");  // taken: asked again
  site.ui.QueueInput("N");
  // The question about the parents comes after the name is settled, since its text contains the
  // new name N.
  site.ui.QueueAnswer(MsgAnswer::No);
  EXPECT_EQ(PasteCmd(site.state), "N");
  ASSERT_EQ(site.ui.Inputs().size(), 2u);
  // The line break belongs to the prompt and is not left over from the clipboard: the default
  // COPY_OF_S below shows that the text was trimmed before use.
  EXPECT_EQ(site.ui.Inputs()[0].prompt, "Enter New REF to paste a copy of S\r\n");
  EXPECT_EQ(site.ui.Inputs()[0].title, "Tessarin: Enter New REF");
  EXPECT_EQ(site.ui.Inputs()[0].defaultText, "COPY_OF_S");
  EXPECT_EQ(site.ui.Inputs()[1].title, "Tessarin: S Already exists. Try again");
  ASSERT_EQ(site.ui.Messages().size(), 1u);
  EXPECT_EQ(site.ui.Messages()[0].text, "Do you want N to have the same parents as S");
  EXPECT_EQ(site.ui.Messages()[0].style, MsgStyle::YesNoQuestion);
  EXPECT_TRUE(site.Obj("N").Parents().empty());
  EXPECT_EQ(site.Obj("N").Filename, "s.htm");
}

TEST(PasteCmd, AFileAsksWhetherToInsertItAndItsName) {
  TestSite site;
  Build(site);
  site.ui.SetClipboardText("new.htm");
  site.ui.QueueAnswer(MsgAnswer::Yes);
  site.ui.QueueInput("new.htm_ref");
  EXPECT_EQ(PasteCmd(site.state), "new.htm_ref");
  ASSERT_EQ(site.ui.Messages().size(), 1u);
  EXPECT_EQ(site.ui.Messages()[0].text, "Do you want to insert new.htm as a new file");
  EXPECT_EQ(site.ui.Messages()[0].style, MsgStyle::YesNoQuestion);
  ASSERT_EQ(site.ui.Inputs().size(), 1u);
  EXPECT_EQ(site.ui.Inputs()[0].prompt, "Enter REF to paste file new.htm");
  EXPECT_EQ(site.ui.Inputs()[0].title, "Tessarin: Paste Object");
  EXPECT_EQ(site.ui.Inputs()[0].defaultText, "new.htm_ref");
  EXPECT_EQ(site.Obj("new.htm_ref").Filename, "new.htm");
}

TEST(PasteCmd, EndsAtNoAtAnEmptyAnswerOrAtARefusal) {
  // Each row scripts one run that must end without a paste. A taken name ends the paste of a file
  // with a message, whereas for a copy the name is asked again, as the test above shows. The row
  // a"b has no input: a new reference uses the text as its name, so the quote is refused straight
  // after Yes.
  const struct {
    std::string clipboard;
    std::vector<MsgAnswer> answers;
    Strings inputs;
    Strings messages;
  } cases[] = {
      {"", {}, {}, {}},
      {"\n", {}, {}, {}},
      {"word", {MsgAnswer::No}, {}, {"Do you want to insert word as a new REF"}},
      {"a\"b", {MsgAnswer::Yes}, {}, {"Do you want to insert a\"b as a new REF", kRefQuotesText}},
      {"new.htm", {MsgAnswer::No}, {}, {"Do you want to insert new.htm as a new file"}},
      {"new.htm", {MsgAnswer::Yes}, {""}, {"Do you want to insert new.htm as a new file"}},
      {"new.htm", {MsgAnswer::Yes}, {"C"}, {"Do you want to insert new.htm as a new file", kRefTakenText}},
      {"S", {}, {""}, {}},
      {"S", {}, {"q\"q"}, {kRefQuotesText}},
  };
  for (const auto& c : cases) {
    TestSite site;
    Build(site);
    site.ui.SetClipboardText(c.clipboard);
    for (const MsgAnswer answer : c.answers) site.ui.QueueAnswer(answer);
    for (const std::string& input : c.inputs) site.ui.QueueInput(input);
    EXPECT_EQ(PasteCmd(site.state), "") << c.clipboard;
    EXPECT_EQ(site.ui.MessageTexts(), c.messages) << c.clipboard;
    // No answer may be left over, which proves that the command really asked each question queued
    // for the row.
    EXPECT_EQ(site.ui.UnusedAnswers(), 0u) << c.clipboard;
    EXPECT_EQ(site.state.SiteObjects.NoOfObjects(), 3) << c.clipboard;
    EXPECT_FALSE(site.state.fSiteChanged);
  }
}

TEST(PasteCmd, ANewReferenceAfterYesIsTheTextItself) {
  TestSite site;
  Build(site);
  site.ui.SetClipboardText("word\n");
  site.ui.QueueAnswer(MsgAnswer::Yes);
  EXPECT_EQ(PasteCmd(site.state), "word");
  // No name dialog appears for this kind; the trimmed text serves as the name, and file and type
  // stay empty.
  EXPECT_TRUE(site.ui.Inputs().empty());
  EXPECT_TRUE(site.Obj("word").Filename.empty());
  EXPECT_TRUE(site.Obj("word").ObjType.empty());
}

}  // namespace
}  // namespace tessarin
