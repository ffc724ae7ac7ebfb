/*
 * Tests what is gathered from a site before its pages are made: the texts of its include files and
 * the two marker texts for new and updated objects. The include tests write files into a temporary
 * source directory and compare names and texts, which run in parallel lists. The marker tests use
 * a separate site for each case, because the result depends on the site's options.
 */
#include "generate/tokens.h"

#include <gtest/gtest.h>

#include "support/tempdir.h"
#include "support/testsite.h"

namespace tessarin {
namespace {

using testing_support::TempDir;
using testing_support::TestSite;

// Only the type with fInclude set supplies fragments; the image type is there to show that other
// objects are passed over.
struct TokensTest : ::testing::Test {
  TokensTest() {
    site.state.SiteOptions.SrcDir = dir.Path();
    site.state.SiteOptions.BaseUrl = "http://x.org/";
    site.AddType("Inc", "inc").fInclude = true;
    site.AddType("Img", "gif");
  }
  TempDir dir;
  TestSite site;
};

TEST_F(TokensTest, IncludeTextsEndEveryLineWithCrLf) {
  // A line may end in "\n", "\r" or "\r\n", and a last line without an end gets one. The empty
  // file stays empty rather than becoming one blank line.
  dir.Write("three.inc", "one\ntwo\rthree");
  dir.Write("empty.inc", "");
  dir.Write("sub/crlf.inc", "a\r\n\r\nb\r\n");
  site.Add("three_ref", "three.inc", "Inc");
  site.Add("logo_ref", "logo.gif", "Img");
  site.Add("empty_ref", "empty.inc", "Inc");
  site.Add("crlf_ref", "sub\\crlf.inc", "Inc");
  const GatheredTokens tokens = GatherTokens(site.state);
  EXPECT_EQ(tokens.IncludeRefs, (std::vector<std::string>{"three_ref", "empty_ref", "crlf_ref"}));
  EXPECT_EQ(tokens.IncludeTexts, (std::vector<std::string>{"one\r\ntwo\r\nthree\r\n", "", "a\r\n\r\nb\r\n"}));
  EXPECT_TRUE(site.ui.Messages().empty());
}

TEST_F(TokensTest, ASiteWithoutIncludeTypesHasNoIncludes) {
  site.Add("logo_ref", "logo.gif", "Img");
  const GatheredTokens tokens = GatherTokens(site.state);
  EXPECT_EQ(tokens.NoOfIncludes(), 0);
  EXPECT_TRUE(tokens.IncludeRefs.empty());
}

TEST_F(TokensTest, AnUnreadableIncludeIsReportedAndEndsGathering) {
  dir.Write("a.inc", "A");
  dir.Write("c.inc", "C");
  site.Add("a_ref", "a.inc", "Inc");
  site.Add("b_ref", "b.inc", "Inc");
  site.Add("c_ref", "c.inc", "Inc");
  const GatheredTokens tokens = GatherTokens(site.state);
  // The include that cannot be read keeps its place with an empty text, so names and texts stay in
  // step. c.inc exists but is not reached, because gathering stops at the failure.
  EXPECT_EQ(tokens.IncludeRefs, (std::vector<std::string>{"a_ref", "b_ref"}));
  EXPECT_EQ(tokens.IncludeTexts, (std::vector<std::string>{"A\r\n", ""}));
  ASSERT_EQ(site.ui.Messages().size(), 1u);
  EXPECT_EQ(site.ui.Messages()[0].text, "Error reading include file: " + dir.Path() +
                                            "/b.inc. This file will not be included if it is referenced.");
  EXPECT_EQ(site.ui.Messages()[0].style, MsgStyle::Plain);
}

TEST_F(TokensTest, AnIncludeWithoutFileNameReadsTheSourceDirectoryAndFails) {
  // With no file name the path is the source directory and a slash, and a directory cannot be read
  // as a file.
  site.Add("none_ref", "", "Inc");
  GatherTokens(site.state);
  EXPECT_EQ(site.ui.MessageTexts(),
            (std::vector<std::string>{"Error reading include file: " + dir.Path() +
                                      "/. This file will not be included if it is referenced."}));
}

TEST_F(TokensTest, MarkerTexts) {
  struct Case {
    const char* label;
    int days;
    const char* token;
    const char* refVal;
    const char* expected;
  };
  const Case cases[] = {
      {"Url made absolute", 5, "mark_ref", "<img src=%Url%><img src=%Url%>",
       "<img src=http://x.org/pics/m.gif><img src=http://x.org/pics/m.gif>"},
      {"lower-case url made absolute too", 5, "mark_ref", "<img src=%url%> %Url%",
       "<img src=http://x.org/pics/m.gif> http://x.org/pics/m.gif"},
      {"other case stays", 5, "mark_ref", "%URL%", "%URL%"},
      {"no field", 5, "mark_ref", "NEW!", "NEW!"},
      {"no days", 0, "mark_ref", "NEW!", ""},
      {"negative days", -1, "mark_ref", "NEW!", ""},
      {"no token", 5, "", "NEW!", ""},
      {"token names no object", 5, "nobody", "NEW!", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TestSite fresh;
    fresh.AddType("Img", "gif");
    fresh.state.SiteOptions.BaseUrl = "http://x.org/";
    fresh.Add("mark_ref", "pics\\m.gif", "Img").RefVal = c.refVal;
    SiteSettings& options = fresh.state.SiteOptions;
    // Both markers get the same settings, so one expected text checks the two of them.
    options.NewDays = options.UpdatedDays = c.days;
    options.NewToken = options.UpdatedToken = c.token;
    const GatheredTokens tokens = GatherTokens(fresh.state);
    EXPECT_EQ(tokens.NewMarkerText, c.expected);
    EXPECT_EQ(tokens.UpdatedMarkerText, c.expected);
    EXPECT_TRUE(fresh.ui.Messages().empty());
  }
}

}  // namespace
}  // namespace tessarin
