/*
 * Imports files into a site that already holds one object and checks what is added, asked,
 * reported and left alone. Import and ImportPath run ImportFile and show its messages on the test
 * user interface, where answers to rename questions are queued before the call. Imported objects
 * go behind EXISTING, so the first one has index 2. Tests with several cases cut the site back to
 * EXISTING where an earlier case may have added objects.
 */
#include "store/siteimport.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "model/siteops.h"
#include "store/tempdir.h"
#include "support/testsite.h"

namespace tessarin {
namespace {

using testing_support::TempDir;
using testing_support::TestSite;

std::string Lines(std::initializer_list<std::string> lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

const std::string kHeader = "\"Tessarin\",1,1,1";
// The password item is filled here so that a test can show that an import does not take it over.
const std::string kOptions = "\"t\",\"s\",\"http://x/\",\"NEW\",\"UPD\",7,3,#TRUE#,\"user\",\"pw\",\"host\"";
const std::string kOptions10 = "\"t\",\"s\",\"http://x/\",#TRUE#,\"user\",\"\",\"host\"";

// The attribute count is fixed at 0, so only child and parent lines may have to follow.
std::string ObjectLine(const std::string& ref, int children = 0, int parents = 0) {
  return "\"Page\",\"Desc\",\"" + ref + ".tpl\",\"" + ref + "\",\"val\"," + std::to_string(children) + "," +
         std::to_string(parents) +
         ",0,\"expr\",#2026-01-02 03:04:05#,#2026-01-03#,#00:00:00#,#1996-01-01 "
         "00:01:00#,#2026-02-01 10:00:00#,42,\"\"";
}

// One date fewer than above: version 1.0 has no creation date, and the first date is Updated.
std::string ObjectLine10(const std::string& ref) {
  return "\"Page\",\"Desc\",\"" + ref + ".tpl\",\"" + ref +
         "\",\"val\",0,0,0,\"expr\",#2026-01-03#,#00:00:00#,#1996-01-01 00:01:00#,#2026-02-01 "
         "10:00:00#,42,\"\"";
}

// A site holding EXISTING, into which files are imported as the window and the batch
// command do: the report's messages are shown.
class SiteImportTest : public ::testing::Test {
 protected:
  // BaseUrl differs from the one in the imported options lines, so an import that overwrote the
  // options would be noticed.
  SiteImportTest() {
    site.Add("EXISTING", "e.tpl", "Page");
    site.state.SiteOptions.BaseUrl = "http://mine/";
  }
  OpenOutcome Import(const std::string& contents) { return ImportPath(dir.Write("import.site", contents)); }
  OpenOutcome ImportPath(const std::string& path) {
    // SiteInit is not called first, because an import adds to what the site already holds.
    report = ImportFile(site.state, path);
    ShowMessages(site.ui, report.messages);
    return report.outcome;
  }
  std::vector<std::string> Refs() const {
    std::vector<std::string> refs;
    for (int i = 1; i <= site.state.SiteObjects.NoOfObjects(); ++i)
      refs.push_back(site.state.SiteObjects.Item(i).RefName);
    return refs;
  }

  TempDir dir;
  TestSite site;
  SiteReport report;
};

// The options line of the file is read past but not applied: the site keeps its own BaseUrl and
// the "pw" in the file does not reach it. Added objects mark the site as changed.
TEST_F(SiteImportTest, NewNamesAreAppendedInFileOrderAndTheSiteOptionsStay) {
  EXPECT_EQ(Import(Lines({kHeader, kOptions, ObjectLine("A", 1), "\"B\"", ObjectLine("B", 0, 1), "\"A\""})),
            OpenOutcome::Loaded);
  EXPECT_TRUE(site.ui.Messages().empty());
  EXPECT_EQ(Refs(), (std::vector<std::string>{"EXISTING", "A", "B"}));
  EXPECT_EQ(site.state.SiteObjects.Item(2).Children(), std::vector<std::string>{"B"});
  EXPECT_EQ(site.state.SiteObjects.Item(3).Uploaded, MakeDateTime(2026, 2, 1, 10, 0, 0));
  EXPECT_EQ(site.state.SiteOptions.BaseUrl, "http://mine/");
  EXPECT_EQ(site.state.SiteOptions.Password, "");
  EXPECT_TRUE(site.state.fSiteChanged);
  EXPECT_FALSE(site.ui.Busy());
}

// The queued answers are used in order. EXISTING clashes and becomes RENAMED, and the first NEW is
// added without a question. The second NEW clashes with the one just imported, gets the empty
// answer and ends the import, so LAST is not added.
TEST_F(SiteImportTest, AClashingNameIsAskedForAndAnEmptyAnswerStops) {
  site.ui.QueueInput("RENAMED");
  site.ui.QueueInput("");
  EXPECT_EQ(Import(Lines({kHeader, kOptions, ObjectLine("EXISTING", 1), "\"C\"", ObjectLine("NEW"),
                          ObjectLine("NEW"), ObjectLine("LAST")})),
            OpenOutcome::Stopped);
  EXPECT_EQ(Refs(), (std::vector<std::string>{"EXISTING", "RENAMED", "NEW"}));
  // The renamed object keeps its links; the second NEW clashed with the first and was not kept.
  EXPECT_EQ(site.state.SiteObjects.Item(2).Children(), std::vector<std::string>{"C"});
  ASSERT_EQ(site.ui.Inputs().size(), 2u);
  EXPECT_EQ(site.ui.Inputs()[0].prompt, "Imported reference is not unique, please enter a new reference\r\n");
  EXPECT_TRUE(site.ui.Messages().empty());
  EXPECT_TRUE(site.state.fSiteChanged);
  EXPECT_FALSE(site.ui.Busy());
}

// Stopping before anything was added must leave the site unmarked, unlike the stop after two
// additions in the test above.
TEST_F(SiteImportTest, CancellingTheFirstQuestionAddsNothing) {
  site.ui.QueueInput("");
  EXPECT_EQ(Import(Lines({kHeader, kOptions, ObjectLine("EXISTING"), ObjectLine("A")})),
            OpenOutcome::Stopped);
  EXPECT_EQ(Refs(), std::vector<std::string>{"EXISTING"});
  EXPECT_FALSE(site.state.fSiteChanged);
}

// The number in the message counts objects in the file, not in the site.
TEST_F(SiteImportTest, ADamagedObjectKeepsTheObjectsBeforeItAndNamesItsNumber) {
  const std::string two = Lines({ObjectLine("A"), ObjectLine("B")});
  const struct {
    const char* what;
    std::string tail;
    int failing;
  } cases[] = {
      {"one empty line after the last object", two + "\r\n", 3},
      {"an object named FATAL:ERROR", two + Lines({ObjectLine("FATAL:ERROR"), ObjectLine("D")}), 3},
      {"a day the calendar does not have",
       Lines({ObjectLine("A"), "\"P\",\"\",\"\",\"B\",\"\",0,0,0,\"\",#2026-02-30#"}), 2},
      {"a count that is not a number", Lines({"\"P\",\"\",\"\",\"B\",\"\",many"}), 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    site.ui.Clear();
    // Drops the objects of the previous case but keeps EXISTING. Without this, A would clash in
    // the next case and raise a question.
    site.state.SiteObjects.Truncate(1);
    EXPECT_EQ(Import(Lines({kHeader, kOptions}) + c.tail), OpenOutcome::PartlyLoaded);
    EXPECT_EQ(report.failedObject, c.failing);
    EXPECT_EQ(site.ui.MessageTexts(),
              std::vector<std::string>{"Error reading file. The line(s) associated with object no " +
                                       std::to_string(c.failing) +
                                       " may be corrupt. The rest of the file cannot be loaded"});
    // EXISTING plus the failing-1 objects read before the damage gives exactly the failing number:
    // with failing 3, the site holds EXISTING, A and B.
    EXPECT_EQ(site.state.SiteObjects.NoOfObjects(), c.failing);
  }
}

TEST_F(SiteImportTest, ABrokenLineOutsideACurrentObjectIsReportedOnLineTwo) {
  const std::string path = dir.Path("import.site");
  const std::string message = "Error on line 2 reading " + path + ". This line may be corrupt.";
  const struct {
    const char* what;
    std::string contents;
    OpenOutcome outcome;
    std::vector<std::string> refs;
  } cases[] = {
      {"a broken options line",
       Lines({kHeader, "\"t\",\"s\",\"b\",\"n\",\"u\",seven", ObjectLine("A")}),
       OpenOutcome::Unreadable,
       {"EXISTING"}},
      {"a version 1.0 file ending inside an object",
       Lines({"\"Tessarin\",1,0,0", kOptions10, ObjectLine10("A")}) + "\r\n",
       OpenOutcome::PartlyLoaded,
       {"EXISTING", "A"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    site.ui.Clear();
    site.state.SiteObjects.Truncate(1);
    EXPECT_EQ(Import(c.contents), c.outcome);
    // The last message is compared because a version 1.0 file is also warned about.
    EXPECT_EQ(site.ui.MessageTexts().back(), message);
    EXPECT_EQ(Refs(), c.refs);
  }
}

// None of these headers may add an object or mark the site as changed. For the unreadable header
// the message differs from the one opening gives: it has no path and ends in an error number.
TEST_F(SiteImportTest, TheHeaderIsCheckedAsOpeningDoes) {
  const std::string body = Lines({kOptions, ObjectLine("A")});
  const struct {
    std::string header;
    OpenOutcome outcome;
    std::vector<std::string> messages;
  } cases[] = {
      {"\"Other\",1,1,1", OpenOutcome::Refused, {"This is not a valid Tessarin file"}},
      {"\"Tessarin\",1,2,0",
       OpenOutcome::Refused,
       {"This is a Tessarin version 1.2.0 file. I can't open it"}},
      {"\"Tessarin\",x,1,1", OpenOutcome::Unreadable, {"Not a valid site file13"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.header);
    site.ui.Clear();
    EXPECT_EQ(Import(c.header + "\r\n" + body), c.outcome);
    EXPECT_EQ(site.ui.MessageTexts(), c.messages);
    EXPECT_EQ(Refs(), std::vector<std::string>{"EXISTING"});
    EXPECT_FALSE(site.state.fSiteChanged);
  }
}

// The warning does not stop the import. CrDate is zero because the old layout lacks it, and the
// first date of the line goes to Updated.
TEST_F(SiteImportTest, AVersion10FileIsWarnedAboutAndReadInItsLayout) {
  EXPECT_EQ(Import(Lines({"\"Tessarin\",1,0,0", kOptions10, ObjectLine10("A")})), OpenOutcome::Loaded);
  EXPECT_EQ(
      site.ui.MessageTexts(),
      std::vector<std::string>{"This is a Tessarin version 1.0 file. When you save this file, you will no "
                               "longer be able to open it in Tessarin1.0"});
  EXPECT_EQ(Refs(), (std::vector<std::string>{"EXISTING", "A"}));
  EXPECT_EQ(site.state.SiteObjects.Item(2).CrDate, 0.0);
  EXPECT_EQ(site.state.SiteObjects.Item(2).Updated, MakeDateTime(2026, 1, 3));
}

// A FIFO without a writer can block its reader and /dev/zero has no end, so both must be turned
// down without being read to the end.
TEST_F(SiteImportTest, AFileThatCannotBeReadAddsNothingAndDoesNotHang) {
  const std::string fifo = dir.Path("fifo.site");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  alarm(5);  // a blocked read fails the run quickly instead of hanging it
  for (const std::string& path : {dir.Path("missing.site"), fifo, std::string("/dev/zero")}) {
    SCOPED_TRACE(path);
    site.ui.Clear();
    EXPECT_EQ(ImportPath(path), OpenOutcome::Unreadable);
    ASSERT_EQ(site.ui.MessageTexts().size(), 1u);
    // A result of 0 from this search means that the message starts with the text; the error number
    // behind it is left open.
    EXPECT_EQ(site.ui.MessageTexts()[0].rfind("Not a valid site file", 0), 0u);
    EXPECT_EQ(Refs(), std::vector<std::string>{"EXISTING"});
  }
  // Cancels the alarm so that it cannot end a later test.
  alarm(0);
}

}  // namespace
}  // namespace tessarin
