/*
 * Covers reading and writing of site files: the exact text, both file layouts, damaged input,
 * passwords and saves that fail. Tests build file text from Lines and the ObjectLine helpers, open
 * it through the fixture and compare the outcome, the messages and the objects in the state. A
 * file is a header line, an options line and then the objects, each followed by its list lines, so
 * a fault's place decides how much is loaded. Saving goes through CloseFile, and the password
 * travels through a separate store that saving and opening must share.
 */
#include "store/sitefile.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>

#include "support/tempdir.h"
#include "support/testsite.h"

namespace tessarin {
namespace {

using testing_support::TempDir;
using testing_support::TestSite;

// The last line gets its CR LF as well, as in a saved file. Adding one more "\r\n" therefore makes
// an empty line, which the reader treats as the start of another object.
std::string Lines(std::initializer_list<std::string> lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

const std::string kHeader = "\"Tessarin\",1,1,1";
// The target folder comes before the source folder here, the reverse of the order in SiteSettings.
// The tenth item is the password and stays empty in a saved file.
const std::string kOptions = "\"t\",\"s\",\"http://x/\",\"NEW\",\"UPD\",7,3,#TRUE#,\"user\",\"\",\"host\"";
// The 1.0 layout lacks the two tokens and the two day counts between the address and the FTP flag.
const std::string kOptions10 = "\"t\",\"s\",\"http://x/\",#TRUE#,\"user\",\"\",\"host\"";

// The three counts say how many lines follow for children, parents and attributes, in that order.
// The helper writes only the object's own line, so a caller passing ObjectLine("A", 1) must add
// one child line or the file is damaged. The five dates are created, updated, attributes updated,
// generated and uploaded.
std::string ObjectLine(const std::string& ref, int children = 0, int parents = 0, int attribs = 0) {
  return "\"Page\",\"Desc\",\"" + ref + ".tpl\",\"" + ref + "\",\"val\"," + std::to_string(children) + "," +
         std::to_string(parents) + "," + std::to_string(attribs) +
         ",\"expr\",#2026-01-02 03:04:05#,#2026-01-03#,#00:00:00#,#1996-01-01 00:01:00#,#2026-02-01 "
         "10:00:00#,42,\"\"";
}

// The 1.0 layout has four dates instead of five: the creation date is missing and the first one is
// the update date.
std::string ObjectLine10(const std::string& ref) {
  return "\"Page\",\"Desc\",\"" + ref + ".tpl\",\"" + ref +
         "\",\"val\",0,0,0,\"expr\",#2026-01-03#,#00:00:00#,#1996-01-01 00:01:00#,#2026-02-01 "
         "10:00:00#,42,\"\"";
}

class SiteFileTest : public ::testing::Test {
 protected:
  OpenOutcome Open(const std::string& contents) { return OpenPath(dir.Write("site.site", contents)); }
  // Opens as a caller does: the report's messages are shown.
  OpenOutcome OpenPath(const std::string& path) {
    // A test may open several files on the same state. SiteInit runs first each time, but values
    // in SiteOptions can outlive it: the 1.0 test relies on that, and the header test clears them
    // itself.
    SiteInit(site.state);
    report = OpenFile(site.state, path, passwords);
    ShowMessages(site.ui, report.messages);
    return report.outcome;
  }
  // Positions in SiteObjects start at 1 and run up to and including NoOfObjects.
  std::vector<std::string> Refs() const {
    std::vector<std::string> refs;
    for (int i = 1; i <= site.state.SiteObjects.NoOfObjects(); ++i)
      refs.push_back(site.state.SiteObjects.Item(i).RefName);
    return refs;
  }

  TempDir dir;
  TestSite site;
  MemoryPasswordStore passwords;
  SiteReport report;
};

TEST_F(SiteFileTest, EmptySiteIsTwoLinesAndReadsBackEmpty) {
  const std::string path = dir.Path("empty.site");
  site.state.fSiteChanged = true;
  ASSERT_EQ(CloseFile(site.state, path, passwords), SaveOutcome::Saved);
  EXPECT_FALSE(site.state.fSiteChanged);
  // Even an empty site writes its options line, with "" for texts, 0 for numbers and #FALSE# for
  // the flag, so a file with only a header is not a complete one.
  EXPECT_EQ(TempDir::Read(path), Lines({kHeader, "\"\",\"\",\"\",\"\",\"\",0,0,#FALSE#,\"\",\"\",\"\""}));
  EXPECT_EQ(OpenPath(path), OpenOutcome::Loaded);
  EXPECT_EQ(site.state.SiteObjects.NoOfObjects(), 0);
  EXPECT_TRUE(site.ui.Messages().empty());
  EXPECT_FALSE(site.ui.Busy());
}

TEST_F(SiteFileTest, WritesTheCurrentLayoutItemByItem) {
  // The first two values are source and target; the file has them the other way round, so "s", "t"
  // here becomes "t", "s" in the expected text.
  site.state.SiteOptions = {"s", "t", "http://x/", "NEW", "UPD", 7, 3, true, "user", "", "host"};
  WebObj& a = site.Add("A", "a.tpl", "Page");
  a.Name = "Desc";
  a.RefVal = "val";
  a.AttribExpr = "expr";
  a.CrDate = MakeDateTime(2026, 1, 2, 3, 4, 5);
  a.Updated = MakeDateTime(2026, 1, 3);
  // NeverDate is a real stored value, written as #1996-01-01 00:01:00#, and not the same as a date
  // left unset, which is written as #00:00:00#. A date at midnight, such as the update date above,
  // is written without its time.
  a.Generated = NeverDate();
  a.Uploaded = MakeDateTime(2026, 2, 1, 10, 0, 0);
  a.GenFileSize = 42;
  a.AddAttrib("title", "Home");
  site.Add("B", "b.gif", "GIF Image");
  // Link fills both ends: A gets a child and B gets a parent. That gives the counts 1,0,1 for A,
  // with its one attribute, and 0,1,0 for B, and the reference lines below each.
  site.Link("A", "B");
  const std::string path = dir.Path("a.site");
  ASSERT_EQ(CloseFile(site.state, path, passwords), SaveOutcome::Saved);
  EXPECT_EQ(
      TempDir::Read(path),
      Lines({kHeader, kOptions,
             "\"Page\",\"Desc\",\"a.tpl\",\"A\",\"val\",1,0,1,\"expr\",#2026-01-02 03:04:05#,#2026-01-03#,"
             "#00:00:00#,#1996-01-01 00:01:00#,#2026-02-01 10:00:00#,42,\"\"",
             "\"B\"", "\"title\",\"Home\"",
             "\"GIF Image\",\"\",\"b.gif\",\"B\",\"\",0,1,0,\"\",#00:00:00#,#00:00:00#,#00:00:00#,#00:00:00#,"
             "#00:00:00#,0,\"\"",
             "\"A\""}));
}

TEST_F(SiteFileTest, RoundTripKeepsEveryFieldLinkAndAttribute) {
  site.state.SiteOptions = {"/src\\dir", "C:\\target", "http://h/", "NEWTOK", "UPDTOK", -2,
                            30,          true,         "me",        "pw",     "m"};
  for (const std::string ref : {"P", "C1", "C2"}) {
    WebObj& o = site.Add(ref, "sub\\" + ref + ".tpl", "Page");
    // A line break inside quotes must not end the item, and bytes that are not valid UTF-8 must
    // pass through unchanged.
    o.Name = "Name of " + ref + "\r\nsecond line \xC4\xFF";
    o.RefVal = "<a href=%url%>" + ref + "</a>";
    o.AttribExpr = "%title%, %desc%";
    o.CrDate = MakeDateTime(2020, 5, 6, 7, 8, 9);
    o.Updated = MakeDateTime(2021, 1, 1);
    o.AttrUpdated = MakeDateTime(1899, 12, 30, 1, 2, 3);
    o.Generated = NeverDate();
    o.Uploaded = MakeDateTime(2026, 12, 13, 23, 59, 59);
    // Larger than 32 bits can hold (4294967295), so a narrower type anywhere on the way would
    // change it.
    o.GenFileSize = 123456789012;
    o.InstanceOf = "inst" + ref;
    // This flag and Url below are set to values other than their defaults so that the checks at
    // the end can show that neither is stored.
    o.fShowChildren = true;
    o.Url = "not stored";
    o.AddAttrib("title", ref + " title");
    o.AddAttrib("empty", "");
    // A comma inside quotes belongs to the value and must not split the line into more items.
    o.AddAttrib("width", "5, 6");
  }
  // Together the links give P two children and C2 two parents, so both lists are tested with more
  // than one entry and in order.
  site.Link("P", "C1");
  site.Link("P", "C2");
  site.Link("C1", "C2");
  const std::string path = dir.Path("round.site");
  ASSERT_EQ(CloseFile(site.state, path, passwords), SaveOutcome::Saved);

  TestSite other;
  SiteInit(other.state);
  ASSERT_EQ(OpenFile(other.state, path, passwords).outcome, OpenOutcome::Loaded);
  const SiteSettings& a = site.state.SiteOptions;
  const SiteSettings& b = other.state.SiteOptions;
  // The password compares equal only because both calls use the same store; the file itself holds
  // an empty item for it.
  EXPECT_EQ(std::tie(a.SrcDir, a.TargetDir, a.BaseUrl, a.NewToken, a.UpdatedToken, a.NewDays, a.UpdatedDays,
                     a.fFtp, a.Username, a.Password, a.Machine),
            std::tie(b.SrcDir, b.TargetDir, b.BaseUrl, b.NewToken, b.UpdatedToken, b.NewDays, b.UpdatedDays,
                     b.fFtp, b.Username, b.Password, b.Machine));
  ASSERT_EQ(other.state.SiteObjects.NoOfObjects(), 3);
  for (int i = 1; i <= 3; ++i) {
    const WebObj& x = site.state.SiteObjects.Item(i);
    const WebObj& y = other.state.SiteObjects.Item(i);
    SCOPED_TRACE(x.RefName);
    EXPECT_EQ(std::tie(x.ObjType, x.Name, x.Filename, x.RefName, x.RefVal, x.AttribExpr, x.CrDate, x.Updated,
                       x.AttrUpdated, x.Generated, x.Uploaded, x.GenFileSize, x.InstanceOf),
              std::tie(y.ObjType, y.Name, y.Filename, y.RefName, y.RefVal, y.AttribExpr, y.CrDate, y.Updated,
                       y.AttrUpdated, y.Generated, y.Uploaded, y.GenFileSize, y.InstanceOf));
    EXPECT_EQ(x.Children(), y.Children());
    EXPECT_EQ(x.Parents(), y.Parents());
    ASSERT_EQ(y.NoOfAttribs(), 3);
    for (int k = 1; k <= 3; ++k) {
      EXPECT_EQ(x.GetAttrib(k), y.GetAttrib(k));
      EXPECT_EQ(x.GetAttribValue(k), y.GetAttribValue(k));
    }
    EXPECT_EQ(y.Url, "");
    EXPECT_FALSE(y.fShowChildren);
  }
}

TEST_F(SiteFileTest, DoubleQuotesComeBackAsApostrophesAndTheFourFieldsChangeInTheOpenSite) {
  WebObj& o = site.Add("R\"1", "f\"ile", "Ty\"pe");
  o.Name = "N\"";
  o.RefVal = "<a href=\"x\">";
  o.AttribExpr = "\"%t%\"";
  o.InstanceOf = "I\"";
  o.AddAttrib("t\"", "v\"al");
  o.AddChild("c\"");
  const std::string path = dir.Path("q.site");
  ASSERT_EQ(CloseFile(site.state, path, passwords), SaveOutcome::Saved);
  // The writer cleans these four fields in the object itself, so the open site changes when it is
  // saved. The file name and the attribute value checked below keep their double quotes in memory
  // and are cleaned only in the text written.
  EXPECT_EQ(std::tie(o.Name, o.RefName, o.RefVal, o.AttribExpr),
            std::make_tuple("N'", "R'1", "<a href='x'>", "'%t%'"));
  EXPECT_EQ(o.GetAttribValue(1), "v\"al");
  EXPECT_EQ(o.Filename, "f\"ile");
  // The cleaned reference name is also the one that lookups must find from now on.
  EXPECT_EQ(FindObjIndex(site.state, "R'1"), 1);

  ASSERT_EQ(OpenPath(path), OpenOutcome::Loaded);
  const WebObj& r = site.state.SiteObjects.Item(1);
  EXPECT_EQ(std::tie(r.ObjType, r.Filename, r.InstanceOf, r.RefName),
            std::make_tuple("Ty'pe", "f'ile", "I'", "R'1"));
  EXPECT_EQ(r.GetAttrib(1), "t'");
  EXPECT_EQ(r.GetAttribValue(1), "v'al");
  EXPECT_EQ(r.GetChild(1), "c'");
}

TEST_F(SiteFileTest, AFileHoldsTheSiteOnlyWhenEveryByteMatches) {
  // 5000 values of 600 bytes make a file of more than 3,000,000 bytes, so a difference can lie far
  // from the start.
  for (int i = 0; i < 5000; ++i) site.Add("R" + std::to_string(i)).RefVal = std::string(600, 'v');
  const std::string path = dir.Path("site.site");
  ASSERT_EQ(CloseFile(site.state, path, passwords), SaveOutcome::Saved);
  EXPECT_TRUE(SiteFileHolds(site.state, path, SiteText(site.state)));

  // A change in an object in the middle or at the end.
  for (const int changed : {2000, 5000}) {
    WebObj& obj = site.state.SiteObjects.Item(changed);
    const DateTime generated = obj.Generated;
    // The field is set directly and nothing marks the site as changed, so the answer must come
    // from comparing the text. Putting the old date back makes the file match again.
    obj.Generated = MakeDateTime(2026, 1, 1);
    EXPECT_FALSE(SiteFileHolds(site.state, path, SiteText(site.state)));
    obj.Generated = generated;
    EXPECT_TRUE(SiteFileHolds(site.state, path, SiteText(site.state)));
  }

  const std::string text = TempDir::Read(path);
  // One byte too many, then one too few: the file must not count as equal when one text is only
  // the beginning of the other.
  dir.Write("site.site", text + "x");
  EXPECT_FALSE(SiteFileHolds(site.state, path, SiteText(site.state)));
  dir.Write("site.site", text.substr(0, text.size() - 1));
  EXPECT_FALSE(SiteFileHolds(site.state, path, SiteText(site.state)));
  EXPECT_FALSE(SiteFileHolds(site.state, dir.Path("missing.site"), SiteText(site.state)));
}

TEST_F(SiteFileTest, HeaderDecidesWhetherAndHowTheFileIsRead) {
  struct Case {
    std::string header;
    OpenOutcome outcome;
    std::string message;
    MsgStyle style;
  };
  // The rest of the file is valid, so the header alone decides each outcome.
  const std::string body = Lines({kOptions, ObjectLine("A")});
  const std::string file = dir.Path("site.site");
  // The name must match in upper and lower case. The third number is not decisive: 1.1.7 loads
  // like 1.1.1, while a higher second number, as in 1.2.0, is refused. Among the 0.x headers 0.0.5
  // loads, but 0.2.7 and 0.9.0 do not. A header that cannot be parsed gives another outcome and a
  // plain message with the file's path.
  const Case cases[] = {
      {"\"Other\",1,1,1", OpenOutcome::Refused, "This is not a valid Tessarin file", MsgStyle::Exclamation},
      {"\"tessarin\",1,1,1", OpenOutcome::Refused, "This is not a valid Tessarin file",
       MsgStyle::Exclamation},
      {"\"Tessarin\",2,0,0", OpenOutcome::Refused, "This is a Tessarin version 2.0.0 file. I can't open it",
       MsgStyle::Exclamation},
      {"\"Tessarin\",1,2,0", OpenOutcome::Refused, "This is a Tessarin version 1.2.0 file. I can't open it",
       MsgStyle::Exclamation},
      {"\"Tessarin\",0,2,7", OpenOutcome::Refused, "This is a Tessarin version 0.2.7 file. I can't open it",
       MsgStyle::Exclamation},
      {"\"Tessarin\",x,1,1", OpenOutcome::Unreadable, file + " is not a valid site file.", MsgStyle::Plain},
      {"\"Tessarin\",1", OpenOutcome::Unreadable, file + " is not a valid site file.", MsgStyle::Plain},
      {"\"Tessarin\",0,9,0", OpenOutcome::Refused, "This is a Tessarin version 0.9.0 file. I can't open it",
       MsgStyle::Exclamation},
      {"\"Tessarin\",0,0,5", OpenOutcome::Loaded, "", MsgStyle::Plain},
      {"\"Tessarin\",1,1,7", OpenOutcome::Loaded, "", MsgStyle::Plain},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.header);
    site.ui.Clear();
    // Options from an earlier round would otherwise still be there and spoil the check that a
    // refused file leaves SrcDir empty.
    site.state.SiteOptions = {};
    EXPECT_EQ(Open(c.header + "\r\n" + body), c.outcome);
    if (c.message.empty()) {
      EXPECT_TRUE(site.ui.Messages().empty());
      EXPECT_EQ(Refs(), std::vector<std::string>{"A"});
    } else {
      ASSERT_EQ(site.ui.Messages().size(), 1u);
      EXPECT_EQ(site.ui.Messages()[0].text, c.message);
      EXPECT_EQ(site.ui.Messages()[0].style, c.style);
      EXPECT_EQ(site.state.SiteObjects.NoOfObjects(), 0);
      // Checked for refused files only, since an unreadable one may have set some options before
      // the reader gave up.
      if (c.outcome == OpenOutcome::Refused) {
        EXPECT_EQ(site.state.SiteOptions.SrcDir, "");
      }
    }
    EXPECT_FALSE(site.ui.Busy());
  }
}

TEST_F(SiteFileTest, MissingOrEmptyFileIsNotAValidSiteFile) {
  for (const std::string& path : {dir.Path("missing.site"), dir.Write("empty.site", ""), dir.Path("")}) {
    site.ui.Clear();
    EXPECT_EQ(OpenPath(path), OpenOutcome::Unreadable);
    EXPECT_EQ(site.ui.MessageTexts(), std::vector<std::string>{path + " is not a valid site file."});
  }
}

TEST_F(SiteFileTest, DamagedObjectKeepsTheObjectsBeforeIt) {
  struct Case {
    const char* what;
    std::string tail;
    int failing;
  };
  // Two complete objects linked to each other, with one list line each. What follows them is
  // therefore read as object number 3.
  const std::string two = Lines({ObjectLine("A", 1), "\"B\"", ObjectLine("B", 0, 1), "\"A\""});
  // The number is the position, from 1, of the object that fails. For example, B announces three
  // children but only "x" follows: reading fails at object 2 and A alone remains. The name
  // FATAL:ERROR fails even on a well-formed line, and the valid object D after it is not loaded
  // either.
  const Case cases[] = {
      {"one empty line after the last object", two + "\r\n", 3},
      {"a stray item after the last object", two + "x", 3},
      {"an object named FATAL:ERROR", two + Lines({ObjectLine("FATAL:ERROR"), ObjectLine("D")}), 3},
      {"a date that is not one", Lines({ObjectLine("A"), "\"Page\",\"\",\"\",\"B\",\"\",0,0,0,\"\",#bad#"}),
       2},
      {"fewer list lines than counted", Lines({ObjectLine("A"), ObjectLine("B", 3), "\"x\""}), 2},
      {"a count that is not a number", Lines({ObjectLine("A"), "\"P\",\"\",\"\",\"B\",\"\",many"}), 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    site.ui.Clear();
    EXPECT_EQ(Open(Lines({kHeader, kOptions}) + c.tail), OpenOutcome::PartlyLoaded);
    EXPECT_EQ(site.ui.MessageTexts(),
              std::vector<std::string>{"Error reading file. The line(s) associated with object no " +
                                       std::to_string(c.failing) +
                                       " may be corrupt. The rest of the file cannot be loaded"});
    EXPECT_EQ(site.ui.Messages()[0].style, MsgStyle::Plain);
    EXPECT_EQ(report.failedObject, c.failing);
    // Exactly the objects before the failing one stay; the damaged object is not kept half read.
    EXPECT_EQ(site.state.SiteObjects.NoOfObjects(), c.failing - 1);
    EXPECT_EQ(site.state.SiteOptions.Machine, "host");
  }
}

TEST_F(SiteFileTest, ReadsListsTheWayTheListOperationsAddThem) {
  // The empty reference name becomes ERROR. Of the child lines C, "" and C one C remains, since
  // empty and repeated names are not added. The count of -4 reads no parent lines. Of the
  // attributes, the one without a name is dropped and the second "a" overwrites the first, leaving
  // one with the value 2.
  EXPECT_EQ(Open(Lines({kHeader, kOptions, ObjectLine("", 3, -4, 3), "\"C\"", "\"\"", "\"C\"", "\"a\",\"1\"",
                        "\"\",\"dropped\"", "\"a\",\"2\"", ObjectLine("N", -1, 0, 0)})),
            OpenOutcome::Loaded);
  ASSERT_EQ(Refs(), (std::vector<std::string>{"ERROR", "N"}));
  const WebObj& e = site.state.SiteObjects.Item(1);
  EXPECT_EQ(e.Children(), std::vector<std::string>{"C"});
  EXPECT_EQ(e.NoOfParents(), 0);
  ASSERT_EQ(e.NoOfAttribs(), 1);
  EXPECT_EQ(e.GetAttribValue(1), "2");
}

TEST_F(SiteFileTest, BrokenOptionsLineLoadsNoObjectButKeepsTheOptionsRead) {
  // The sixth item should be a number. The five before it have already gone into the options and
  // stay there, while the object line after it is never loaded, although it is valid.
  EXPECT_EQ(Open(Lines({kHeader, "\"t\",\"s\",\"b\",\"n\",\"u\",seven", ObjectLine("A")})),
            OpenOutcome::Unreadable);
  EXPECT_EQ(site.state.SiteObjects.NoOfObjects(), 0);
  EXPECT_EQ(std::tie(site.state.SiteOptions.TargetDir, site.state.SiteOptions.UpdatedToken),
            std::make_tuple("t", "u"));
}

TEST_F(SiteFileTest, Version10FileIsReadWithItsOwnLayoutAndSavedInTheCurrentOne) {
  // The 1.0 layout has no items for the tokens and day counts, so opening such a file must leave
  // these values as they were.
  site.state.SiteOptions.NewToken = "KEPT";
  site.state.SiteOptions.NewDays = 9;
  const std::string path =
      dir.Write("old.site", Lines({"\"Tessarin\",1,0,0", kOptions10, ObjectLine10("A"), ObjectLine10("B")}));
  EXPECT_EQ(OpenPath(path), OpenOutcome::Loaded);
  EXPECT_EQ(site.ui.MessageTexts(),
            std::vector<std::string>{
                "This is a Tessarin version 1.0 file. When you save this file, you will no longer be "
                "able to open it in Tessarin1.0"});
  EXPECT_EQ(site.ui.Messages()[0].style, MsgStyle::Exclamation);
  EXPECT_EQ(Refs(), (std::vector<std::string>{"A", "B"}));
  const WebObj& a = site.state.SiteObjects.Item(1);
  // A has no creation date in this layout, so it reads as 0, and the dates after it must not
  // shift: the first one in the line is Updated.
  EXPECT_EQ(std::tie(a.CrDate, a.Updated, a.Generated, a.GenFileSize),
            std::make_tuple(0.0, MakeDateTime(2026, 1, 3), NeverDate(), 42L));
  EXPECT_EQ(std::tie(site.state.SiteOptions.NewToken, site.state.SiteOptions.NewDays,
                     site.state.SiteOptions.Machine),
            std::make_tuple("KEPT", 9, "host"));

  ASSERT_EQ(CloseFile(site.state, path, passwords), SaveOutcome::Saved);
  const std::string saved = TempDir::Read(path);
  EXPECT_EQ(saved.substr(0, saved.find("\r\n")), kHeader);
  // The creation date that the old layout lacked now takes its place before the update date,
  // written as an unset date.
  EXPECT_NE(saved.find("\"expr\",#00:00:00#,#2026-01-03#"), std::string::npos);
}

TEST_F(SiteFileTest, Version10FileFailsWholeOnAnyReadError) {
  // The same extra empty line in a current file would keep object A and report a partial load. A
  // 1.0 file loses all its objects instead.
  EXPECT_EQ(Open(Lines({"\"Tessarin\",1,0,0", kOptions10, ObjectLine10("A")}) + "\r\n"),
            OpenOutcome::Unreadable);
  EXPECT_EQ(site.ui.MessageTexts().back(), dir.Path("site.site") + " is not a valid site file.");
  EXPECT_EQ(site.state.SiteObjects.NoOfObjects(), 0);
}

TEST_F(SiteFileTest, PasswordIsKeptInTheStoreAndNeverInTheFile) {
  // item10 is the password item in the file, stored is what the store holds beforehand, with ""
  // for nothing, and opened is the password expected after opening.
  struct Case {
    const char* what;
    std::string item10;
    bool reachable;
    const char* stored;
    const char* opened;
    std::size_t messagesOnSave;
  };
  const Case cases[] = {
      {"a file written in the clear", "secret", true, "", "secret", 0},
      {"a stored password wins over an older clear one", "old", true, "newer", "newer", 0},
      {"an empty item takes the stored password", "", true, "kept", "kept", 0},
      {"an empty item without a stored password", "", true, "", "", 0},
      {"no store to be reached, clear file", "secret", false, "", "secret", 1},
      {"no store to be reached, empty item", "", false, "", "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    site.ui.Clear();
    MemoryPasswordStore store(c.reachable);
    if (*c.stored) store.Store("host", "user", c.stored);
    const std::string options =
        "\"t\",\"s\",\"b\",\"\",\"\",0,0,#TRUE#,\"user\",\"" + c.item10 + "\",\"host\"";
    const std::string path = dir.Write("pw.site", Lines({kHeader, options}));
    SiteInit(site.state);
    ASSERT_EQ(OpenFile(site.state, path, store).outcome, OpenOutcome::Loaded);
    EXPECT_EQ(site.state.SiteOptions.Password, c.opened);

    ASSERT_EQ(CloseFile(site.state, path, store), SaveOutcome::Saved);
    // The password item is emptied even when the store cannot be reached. The password then
    // remains only in the open site, which is why the user is warned.
    EXPECT_EQ(TempDir::Read(path),
              Lines({kHeader, "\"t\",\"s\",\"b\",\"\",\"\",0,0,#TRUE#,\"user\",\"\",\"host\""}));
    // A warning comes only if there is a password to lose: an unreachable store with an empty
    // password stays silent.
    EXPECT_EQ(site.ui.Messages().size(), c.messagesOnSave);
    if (c.messagesOnSave > 0) {
      EXPECT_EQ(site.ui.Messages()[0].style, MsgStyle::Exclamation);
      EXPECT_NE(site.ui.Messages()[0].text.find("password could not be kept"), std::string::npos);
      // The warning must not give away the password itself.
      EXPECT_EQ(site.ui.Messages()[0].text.find("secret"), std::string::npos);
    }
    if (c.reachable) {
      // A password that stood in the clear in the file has moved into the store by saving. No
      // entry and an empty one count as the same here.
      EXPECT_EQ(store.Lookup("host", "user").value_or(""), c.opened);
    }
  }
}

TEST_F(SiteFileTest, FailedSaveReportsTheErrorNumberAndChangesNothing) {
  site.Add("A", "a.tpl");
  site.state.fSiteChanged = true;
  const std::string path = dir.Path("no-such-dir/a.site");
  EXPECT_EQ(CloseFile(site.state, path, passwords), SaveOutcome::Failed);
  // The 2 after "retry." is ENOENT, the system's number for a missing file or folder, followed by
  // the reason in words.
  EXPECT_EQ(site.ui.MessageTexts(),
            std::vector<std::string>{"Error occurred while trying to save file, please retry.2 (the folder " +
                                     dir.Path("no-such-dir") + " does not exist)"});
  EXPECT_EQ(site.ui.Messages()[0].style, MsgStyle::Exclamation);
  // The site still counts as changed, so the work that was not saved is not taken for saved.
  EXPECT_TRUE(site.state.fSiteChanged);
  EXPECT_FALSE(site.ui.Busy());
}

TEST_F(SiteFileTest, SaveThatRunsOutOfRoomLeavesTheOldFileIntact) {
  const std::string path = dir.Write("a.site", "old contents");
  for (int i = 0; i < 200; ++i) site.Add("OBJ" + std::to_string(i), "page.tpl");
  rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  rlimit small = old;
  // Only the soft limit is lowered, because a process without privileges cannot raise its hard
  // limit again. 200 objects need far more than 1000 bytes, so the write fails part way.
  small.rlim_cur = 1000;
  // Going over the limit sends SIGXFSZ, which ends the process by default. With the signal
  // ignored, the write fails with EFBIG instead and CloseFile can report it.
  const auto previous = std::signal(SIGXFSZ, SIG_IGN);
  setrlimit(RLIMIT_FSIZE, &small);
  // The outcome is only stored here and checked after the limit is restored, since the limit would
  // also apply to test output that goes to a file.
  const SaveOutcome outcome = CloseFile(site.state, path, passwords);
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, previous);

  EXPECT_EQ(outcome, SaveOutcome::Failed);
  EXPECT_EQ(site.ui.MessageTexts(),
            std::vector<std::string>{"Error occurred while trying to save file, please retry." +
                                     std::to_string(EFBIG) +
                                     " (the file would be larger than this system allows)"});
  EXPECT_EQ(TempDir::Read(path), "old contents");
  // No partly written file may stay behind beside the old one.
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{"a.site"});
}

TEST_F(SiteFileTest, ADayTheCalendarDoesNotHaveDamagesItsObject) {
  const std::string bad = ObjectLine("B");
  // Swaps the update date of B for 30 February. It is well formed, so only a check against the
  // calendar can reject it.
  const std::string impossible = bad.substr(0, bad.find("#2026-01-03#")) + "#2026-02-30#" +
                                 bad.substr(bad.find("#2026-01-03#") + std::string("#2026-01-03#").size());
  EXPECT_EQ(Open(Lines({kHeader, kOptions, ObjectLine("A"), impossible})), OpenOutcome::PartlyLoaded);
  EXPECT_EQ(report.failedObject, 2);
  EXPECT_EQ(Refs(), std::vector<std::string>{"A"});
}

TEST_F(SiteFileTest, AFileThatIsNotARegularFileIsNotAValidSiteFileAndDoesNotHang) {
  const std::string fifo = dir.Path("fifo.site");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  alarm(5);  // a blocked read fails the run quickly instead of hanging it
  // A pipe without a writer would block, and /dev/zero would deliver bytes without end. The folder
  // can be opened but not read as a file.
  for (const std::string& path : {fifo, std::string("/dev/zero"), dir.Path()}) {
    site.ui.Clear();
    EXPECT_EQ(OpenPath(path), OpenOutcome::Unreadable);
    EXPECT_EQ(site.ui.MessageTexts(), std::vector<std::string>{path + " is not a valid site file."});
  }
  alarm(0);
}

TEST_F(SiteFileTest, AReadOnlySiteFileIsNotReplaced) {
  site.Add("A", "a.tpl");
  site.state.fSiteChanged = true;
  const std::string path = dir.Write("a.site", "old contents");
  // The folder is still writable, so replacing the file by a rename would work despite this mode;
  // the save has to look at the file's own permission.
  chmod(path.c_str(), 0444);
  EXPECT_EQ(CloseFile(site.state, path, passwords), SaveOutcome::Failed);
  EXPECT_EQ(site.ui.MessageTexts(),
            std::vector<std::string>{"Error occurred while trying to save file, please retry." +
                                     std::to_string(EACCES) + " (the file " + path + " is read-only)"});
  EXPECT_EQ(TempDir::Read(path), "old contents");
  EXPECT_TRUE(site.state.fSiteChanged);
}

TEST_F(SiteFileTest, ASaveIntoAFolderTheUserCannotWriteSaysSo) {
  site.Add("A", "a.tpl");
  // The child may run as another user, who must be able to pass through the temporary folder to
  // reach the locked one inside it.
  chmod(dir.Path().c_str(), 0755);
  const std::string folder = dir.MakeDir("locked");
  chmod(folder.c_str(), 0555);
  // The superuser may write into any folder: the save runs in a child process, as nobody
  // when the test runs as the superuser, and hands its message back through a pipe.
  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(pipeFds[0]);
    // The group goes first, because after giving up the superuser's identity the process may no
    // longer change it. Exit code 2 tells this failure apart from a wrong save result.
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(2);
    const bool failed = CloseFile(site.state, folder + "/a.site", passwords) == SaveOutcome::Failed;
    const std::string text = site.ui.MessageTexts().empty() ? "" : site.ui.MessageTexts().front();
    // Leaves with _exit so that the child does not run on into the remaining tests or destroy its
    // copy of the fixture, which would delete the parent's temporary folder.
    _exit(failed && write(pipeFds[1], text.data(), text.size()) == static_cast<ssize_t>(text.size()) ? 0 : 1);
  }
  // The parent must close its own writing end, or read would never see the end of the pipe and the
  // loop below would not finish.
  close(pipeFds[1]);
  std::string said;
  char buffer[512];
  for (ssize_t got; (got = read(pipeFds[0], buffer, sizeof buffer)) > 0;)
    said.append(buffer, static_cast<std::size_t>(got));
  close(pipeFds[0]);
  int status = 0;
  // Waiting comes after the pipe is drained, so a child blocked on a full pipe cannot hold up both
  // processes.
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(
      std::vector<std::string>{said},
      std::vector<std::string>{"Error occurred while trying to save file, please retry." +
                               std::to_string(EACCES) + " (you may not write in the folder " + folder + ")"});
}

TEST_F(SiteFileTest, SaveThroughASymbolicLinkReplacesTheFileItNames) {
  const std::string real = dir.Write("real.site", "old");
  const std::string link = dir.Path("link.site");
  // A save that renames a new file over the given path would replace the link and leave real.site
  // with its old contents. The checks ask for both: the link is still a link, and the file it
  // names has the new header.
  std::filesystem::create_symlink(real, link);
  ASSERT_EQ(CloseFile(site.state, link, passwords), SaveOutcome::Saved);
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(TempDir::Read(real).substr(0, kHeader.size()), kHeader);
}

}  // namespace
}  // namespace tessarin
