/*
 * Checks the text of generated pages: line ends, token replacement and its order, fragments from
 * include files, addresses and markers, and what remains when a page fails. The fixture's Generate
 * writes the source, gathers the tokens from the site as it stands, runs GeneratePage and returns
 * the file found afterwards. Objects, links and options are therefore set up first, because they
 * decide which tokens count. Two tests go beneath that helper: one drives TokenEngine directly
 * with a small work limit, the other runs RenderPage, WritePage and CommitPage in turn with a
 * folder kept across two pages.
 */
#include "generate/page.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "generate/generateobj.h"
#include "generate/renderpage.h"
#include "generate/tokens.h"
#include "model/textutil.h"
#include "platform/paths.h"
#include "support/tempdir.h"
#include "support/testsite.h"

namespace tessarin {
namespace {

using testing_support::TempDir;
using testing_support::TestSite;

struct PageTest : ::testing::Test {
  PageTest() {
    site.state.SiteOptions.SrcDir = dir.Path();
    site.state.SiteOptions.BaseUrl = "http://x.org/";
    site.AddType("Page", "tpl", "htm");
    site.AddType("Inc", "inc").fInclude = true;
    site.AddType("Img", "gif");
  }

  WebObj& Page(const std::string& ref, const std::string& filename = "p.tpl") {
    return site.Add(ref, filename, "Page");
  }
  WebObj& Obj(const std::string& ref, const std::string& refVal, const std::string& filename = "o.gif") {
    WebObj& obj = site.Add(ref, filename, "Img");
    obj.RefVal = refVal;
    return obj;
  }

  std::string SourcePath(const WebObj& page) const { return JoinNativePath(dir.Path(), page.Filename); }

  // Writes the page's source (unless null), gathers the tokens and generates the page with
  // the fast engine; returns the generated file.
  std::string Generate(WebObj& page, const char* source) {
    if (source != nullptr) dir.Write(ToNativePath(page.Filename), source);
    TokenEngine engine(site.state, GatherTokens(site.state));
    const std::string generated =
        GeneratedPath(SourcePath(page), *GetType(site.state.TypeTable, page.ObjType));
    GeneratePage(site.state, page, engine);
    // Read back whatever the outcome: after a failed generation this yields the old file's text,
    // or an empty string when there is no file, and the failure tests rely on both.
    return TempDir::Read(generated);
  }

  TempDir dir;
  TestSite site;
};

// A lone LF, a lone CR and a CR LF pair each count as one line end and come out as CR LF, so the
// third source gives four lines, the last one empty. A last line without an end gets one, but an
// empty source stays empty. Bytes above 127, control characters and unknown percent names pass
// through unchanged.
TEST_F(PageTest, LinesEndWithCrLfAndKeepTheirBytes) {
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},
      {"last line without end", "last line without end\r\n"},
      {"a\nb\rc\r\n\r\n", "a\r\nb\r\nc\r\n\r\n"},
      {std::string("\xe9\t\x01 %unknown% 100%", 18), std::string("\xe9\t\x01 %unknown% 100%\r\n", 20)},
  };
  for (const auto& [source, expected] : cases) {
    // The list is emptied for each case, as p_ref is added again.
    site.state.SiteObjects.Init();
    EXPECT_EQ(Generate(Page("p_ref"), source.c_str()), expected) << source;
  }
  EXPECT_TRUE(site.ui.Messages().empty());
}

// Object tokens are replaced before the page fields, so the fields inside x_ref's text are filled
// from the page too. A field's value is not searched for its own name again: %me% becomes [%me%]
// and stops there. Names match by exact case, which leaves %Title% alone, and %url% and %new% stay
// as written in the page's own text.
TEST_F(PageTest, FillsThePageFieldsAfterTheTokens) {
  WebObj& page = Page("p_ref", "sub\\p.tpl");
  page.Name = "Home page";
  page.AddAttrib("title", "Welcome");
  page.AddAttrib("me", "[%me%]");
  Obj("x_ref", "(%desc% %file% %title%)");
  const std::string out =
      Generate(page, "%title%|%file%|%desc%|%date%|%url%|%new%|%Title%|%me% %me%\n x_ref");
  EXPECT_EQ(out, "Welcome|" + SourcePath(page) + "|Home page|" + DateText(site.clock.Now()) +
                     "|%url%|%new%|%Title%|[%me%] [%me%]\r\n (Home page " + SourcePath(page) +
                     " Welcome)\r\n");
}

// With children only, the page itself, its child and its grandchild count; otherwise other_ref and
// the include join them. ghost_ref is linked without being added, which must not disturb the page.
// An object with an empty text is no token, so its name stays in both rounds, and Other_ref stays
// because case matters. The include's single line brings its own CR LF, hence two line ends in the
// second result.
TEST_F(PageTest, WhichTokensCount) {
  for (const bool childrenOnly : {true, false}) {
    SCOPED_TRACE(childrenOnly ? "only children" : "all objects");
    site.state.SiteObjects.Init();
    site.state.ProgramOptions.fChildrenAsTokens = childrenOnly;
    WebObj& page = Page("page_ref");
    page.RefVal = "P";
    Obj("child_ref", "C");
    Obj("grand_ref", "G");
    Obj("other_ref", "O");
    Obj("empty_ref", "");
    site.Add("inc_ref", "i.inc", "Inc");
    dir.Write("i.inc", "I");
    site.Link("page_ref", "child_ref");
    site.Link("page_ref", "ghost_ref");
    site.Link("child_ref", "grand_ref");
    const std::string out =
        Generate(page, "child_ref grand_ref page_ref Other_ref other_ref empty_ref inc_ref");
    EXPECT_EQ(out, childrenOnly ? "C G P Other_ref other_ref empty_ref inc_ref\r\n"
                                : "C G P Other_ref O empty_ref I\r\n\r\n");
  }
}

// Reading stops at the first include file that fails. That one is replaced by nothing, although it
// has a reference text, while the include after it falls back to its own: later_ref gives [later]
// even though later.inc could be read.
TEST_F(PageTest, IncludesAfterAnUnreadableOneKeepTheirReferenceText) {
  site.Add("gone_ref", "gone.inc", "Inc").RefVal = "[gone]";
  site.Add("later_ref", "later.inc", "Inc").RefVal = "[later]";
  dir.Write("later.inc", "later file");
  EXPECT_EQ(Generate(Page("p_ref"), "<gone_ref|later_ref>"), "<|[later]>\r\n");
  EXPECT_EQ(site.ui.MessageTexts(),
            std::vector<std::string>{"Error reading include file: " + dir.Path("gone.inc") +
                                     ". This file will not be included if it is referenced."});
}

// logo is added before logo2 and so is applied first, which turns logo2 logo into [1]2 [1]. As a
// child of the page, logo2 is applied ahead of the site's list and is replaced whole.
TEST_F(PageTest, TheObjectAppliedFirstWinsWhenOneTokenHoldsAnother) {
  for (const bool longerIsChild : {false, true}) {
    site.state.SiteObjects.Init();
    WebObj& page = Page("p_ref");
    Obj("logo", "[1]");
    Obj("logo2", "[2]");
    if (longerIsChild) site.Link("p_ref", "logo2");
    EXPECT_EQ(Generate(page, "logo2 logo"), longerIsChild ? "[2] [1]\r\n" : "[1]2 [1]\r\n");
  }
}

// The kid_ref that head_ref's text brings in is replaced because it is the include's child and so
// a descendant of the page. The last line of the include gets a CR LF, which is why y stands on a
// new line.
TEST_F(PageTest, IncludeTextsCarryTheTokensOfTheIncludesChildren) {
  site.state.ProgramOptions.fChildrenAsTokens = true;
  WebObj& page = Page("p_ref");
  site.Add("head_ref", "h.inc", "Inc");
  Obj("kid_ref", "K");
  site.Link("p_ref", "head_ref");
  site.Link("head_ref", "kid_ref");
  dir.Write("h.inc", "<kid_ref>\r\nsecond");
  EXPECT_EQ(Generate(page, "x head_ref y"), "x <K>\r\nsecond\r\n y\r\n");
}

// A fragment's text has its tokens replaced wherever the fragment stands in the site.
TEST_F(PageTest, FragmentsAreExpandedBeforeTheLinesTokens) {
  // The expected texts leave out the page's closing CR LF, which is added at the comparison. An
  // include's text ends with a CR LF of its own, so [NAV] has its closing bracket on the next
  // line.
  struct Case {
    const char* label;
    bool fragmentsFirst;  // the fragments stand before the other objects in the site
    bool childrenOnly;
    const char* source;
    const char* expected;
  };
  // A fragment is expanded once per line: PING gives ping PONG, PONG then gives pong PING, and
  // that second PING stays. In the last case both SELF are replaced, as one expansion covers the
  // occurrences present at that time.
  const Case cases[] = {
      {"fragment made after the pages", false, false, "[NAV]", "[<a>home</a> | <a>about</a>\r\n]"},
      {"fragment made before the pages", true, false, "[NAV]", "[<a>home</a> | <a>about</a>\r\n]"},
      {"fragment inside a fragment", false, false, "FOOT", "(<a>home</a> | <a>about</a>\r\n)\r\n"},
      {"fragment inside a fragment, first", true, false, "FOOT", "(<a>home</a> | <a>about</a>\r\n)\r\n"},
      {"fragment naming itself stops", false, false, "SELF", "<SELF>\r\n"},
      {"fragments naming each other stop", false, false, "PING", "ping pong PING\r\n\r\n"},
      {"fragments naming each other, first", true, false, "PING", "ping pong PING\r\n\r\n"},
      {"a fragment that is not a token of the page stays", false, true, "NAV", "NAV"},
      {"two fragments, every occurrence", false, false, "SELF NAV SELF",
       "<SELF>\r\n <a>home</a> | <a>about</a>\r\n <SELF>\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    site.state.SiteObjects.Init();
    site.state.ProgramOptions.fChildrenAsTokens = c.childrenOnly;
    const auto addFragments = [this] {
      site.Add("NAV", "nav.inc", "Inc");
      site.Add("FOOT", "foot.inc", "Inc");
      site.Add("SELF", "self.inc", "Inc");
      site.Add("PING", "ping.inc", "Inc");
      site.Add("PONG", "pong.inc", "Inc");
    };
    // The place in the site must not matter. With the fragments last, $HOME and $ABOUT come
    // earlier in the list than NAV, so a single pass over it would miss the tokens that NAV's text
    // brings.
    if (c.fragmentsFirst) addFragments();
    WebObj& page = Page("PAGE");
    Obj("$HOME", "<a>home</a>");
    Obj("$ABOUT", "<a>about</a>");
    if (!c.fragmentsFirst) addFragments();
    dir.Write("nav.inc", "$HOME | $ABOUT");
    dir.Write("foot.inc", "(NAV)");
    dir.Write("self.inc", "<SELF>");
    dir.Write("ping.inc", "ping PONG");
    dir.Write("pong.inc", "pong PING");
    EXPECT_EQ(Generate(page, c.source), std::string(c.expected) + "\r\n");
  }
  EXPECT_TRUE(site.ui.Messages().empty());
}

TEST_F(PageTest, UrlsAndMarkersFollowThePageAndTheObject) {
  SiteSettings& options = site.state.SiteOptions;
  // %new% and %updated% are replaced by the texts of the objects named here, <N> and <U>, if the
  // date in question lies within the seven days set below.
  options.NewToken = "new_ref";
  options.UpdatedToken = "upd_ref";
  options.NewDays = options.UpdatedDays = 7;
  Obj("new_ref", "<N>", "n.gif");
  Obj("upd_ref", "<U>", "u.gif");
  const DateTime now = site.clock.Now();
  const DateTime old = AddDays(now, -20);
  // This object is created now and gets the new marker. The next one was created twenty days ago
  // but updated now, so it gets the updated marker; the last has both dates twenty days back and
  // gets neither.
  WebObj& near = site.Add("near_ref", "sub\\n.tpl", "Page");
  near.RefVal = "%url%%new%%updated%";
  near.CrDate = now;
  WebObj& far = site.Add("far_ref", "other\\f.tpl", "Page");
  far.RefVal = "%url%%new%%updated%";
  far.CrDate = old;
  far.Updated = now;
  WebObj& still = site.Add("still_ref", "s.gif", "Img");
  still.RefVal = "%url%%new%%updated%";
  still.CrDate = still.Updated = old;
  const char* source = "near_ref|far_ref|still_ref";
  // From a page in sub, an object in the same folder is addressed by its file name and one
  // elsewhere by its full address under BaseUrl. The page in the root reaches the three of them by
  // relative paths. The address uses the generated extension, so n.tpl appears as n.htm, while
  // s.gif stays.
  EXPECT_EQ(Generate(Page("sub_ref", "sub\\p.tpl"), source),
            "n.htm<N>|http://x.org/other/f.htm<U>|http://x.org/s.gif\r\n");
  EXPECT_EQ(Generate(Page("root_ref", "r.tpl"), source), "sub/n.htm<N>|other/f.htm<U>|s.gif\r\n");
}

// The T_ref inside the inserted <T_ref> is not replaced again, though the second one in the line
// still is.
TEST_F(PageTest, AReplacementHoldingItsOwnTokenEnds) {
  Obj("T_ref", "<T_ref>");
  EXPECT_EQ(Generate(Page("p_ref"), "T_ref and T_ref"), "<T_ref> and <T_ref>\r\n");
}

// The text does not hold ab itself, but aabb becomes a, the text and b: the first a meets bb and
// the closing aa meets b. One token used up gives two new ones, and the line grows by 4002 bytes
// per replacement until it is refused. The old page stays and the failure is reported.
TEST_F(PageTest, ALineThatGrowsWithoutEndFailsThePage) {
  // Each replacement forms the token again with the text after it.
  Obj("ab", "bb" + std::string(4000, 'c') + "aa");
  WebObj& page = Page("p_ref");
  dir.Write("p.htm", "old\r\n");
  EXPECT_EQ(Generate(page, "first\r\naabb\r\nlast\r\n"), "old\r\n");
  EXPECT_EQ(site.ui.MessageTexts(),
            std::vector<std::string>{"An error occured trying to make " + dir.Path() + "/p.htm. Check that " +
                                     SourcePath(page) + " exists."});
  EXPECT_EQ(site.ui.Messages()[0].style, MsgStyle::Critical);
}

// Pages that are all children of each other, each reference text holding the page's own
// token: every path to a page applies it again, the line growing a little each time or
// staying as it is, over more paths than could ever be walked. The line ends the page once its repeated
// replacements have gone through the work limit, long before the line limit; a long line
// whose many tokens are each replaced once is not limited.
TEST_F(PageTest, ALineThatGrowsAlongEveryPathFailsThePage) {
  const int count = 12;
  for (int i = 0; i < count; ++i) {
    Page("K" + std::to_string(i) + "_", "k" + std::to_string(i) + ".tpl");
  }
  for (int i = 0; i < count; ++i) {
    for (int k = 0; k < count; ++k) {
      if (i != k) site.Link("K" + std::to_string(i) + "_", "K" + std::to_string(k) + "_");
    }
  }
  // Plain children of the first page, one path each.
  for (int i = 0; i < 40; ++i) {
    Obj("I" + std::to_string(i) + "_", "[" + std::to_string(i) + "]");
    site.Link("K0_", "I" + std::to_string(i) + "_");
  }
  site.state.ProgramOptions.fChildrenAsTokens = true;
  // The last argument is the work limit, 1 MiB here, so that the test reaches it quickly; the
  // limit on the line's length keeps its usual value.
  TokenEngine engine(site.state, GatherTokens(site.state), kMaxLineBytes, std::size_t{1} << 20);
  engine.BeginPage(site.Obj("K0_"), "");
  for (const bool grows : {true, false}) {
    for (int i = 0; i < count; ++i) {
      const std::string ref = "K" + std::to_string(i) + "_";
      // When growing, K1_ becomes <K1_>, then <<K1_>>, two bytes more each time. Otherwise it is
      // replaced by itself and the line stays three bytes long, so its length could not end it.
      site.Obj(ref).RefVal = grows ? "<" + ref + ">" : ref;
    }
    std::string line = "K1_";
    EXPECT_FALSE(engine.ReplaceTokens(line)) << grows;
    EXPECT_LT(line.size(), std::size_t{1} << 20);
  }

  // Forty tokens, each followed by 64 KiB of filler, make a line of about 2.5 MiB, more than the
  // work limit, yet it has to pass. It goes through the same engine, so the two refused lines
  // before it must leave the engine usable.
  const std::string filler(64 << 10, '.');
  std::string many;
  std::string expected;
  for (int i = 0; i < 40; ++i) {
    many += "I" + std::to_string(i) + "_" + filler;
    expected += "[" + std::to_string(i) + "]" + filler;
  }
  ASSERT_TRUE(engine.ReplaceTokens(many));
  EXPECT_EQ(many, expected);
}

// Generation keeps the folder of its last page open; a folder removed and made afresh
// between two pages gets the second page all the same.
TEST_F(PageTest, APageGoesIntoAFolderMadeAfreshAfterThePageBefore) {
  WebObj& first = Page("first_ref", "sub\\a.tpl");
  WebObj& second = Page("second_ref", "sub\\b.tpl");
  dir.Write("sub/a.tpl", "one\n");
  TokenEngine engine(site.state, GatherTokens(site.state));
  // Declared outside make so that both pages share it; a new one for each page would not test the
  // kept folder.
  PageDir folder;
  const auto make = [&](WebObj& page) {
    // The order matters: the text is rendered first, then written to a prepared file, and the
    // commit at the end decides whether the page counts as made.
    const RenderedPage rendered = RenderPage(site.state, page, engine);
    PreparedFile written = WritePage(site.state, rendered, folder, AtomicFile::Commits::Durable);
    return CommitPage(site.state, rendered, written);
  };
  ASSERT_TRUE(make(first));
  // A folder still held open from the first page is now one without a name on disk, even though a
  // new sub follows. Writing through it would not produce the sub/b.htm read below.
  std::filesystem::remove_all(dir.Path("sub"));
  dir.Write("sub/b.tpl", "two\n");
  EXPECT_TRUE(make(second));
  EXPECT_EQ(TempDir::Read(dir.Path("sub/b.htm")), "two\r\n");
  EXPECT_TRUE(site.ui.MessageTexts().empty());
}

// Runs once without an old file and once with one: the first run must not leave an empty p.htm,
// the second must keep the old text. The failure is reported both times.
TEST_F(PageTest, AMissingSourceLeavesTheOldGeneratedFile) {
  WebObj& page = Page("p_ref");
  EXPECT_EQ(Generate(page, nullptr), "");
  EXPECT_FALSE(dir.Exists("p.htm"));
  dir.Write("p.htm", "old\r\n");
  EXPECT_EQ(Generate(page, nullptr), "old\r\n");
  const std::string message =
      "An error occured trying to make " + dir.Path() + "/p.htm. Check that " + SourcePath(page) + " exists.";
  EXPECT_EQ(site.ui.MessageTexts(), (std::vector<std::string>{message, message}));
}

}  // namespace
}  // namespace tessarin
