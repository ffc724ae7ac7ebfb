// Local links of the installed site: what is broken, and why.
#include "linkcheck/linkcheck.h"

#include <gtest/gtest.h>

#include <map>

#include "linksite.h"

namespace tessarin {
namespace {

using testing_support::LinkSite;

// The broken links of a check, URL to reason.
std::map<std::string, std::string> Reasons(const LinkCheckResult& result) {
  // A URL that is broken in two places keeps only its last reason, so this suits tests whose
  // broken URLs all differ.
  std::map<std::string, std::string> reasons;
  for (const BrokenLink& broken : result.broken) reasons[broken.url] = broken.reason;
  return reasons;
}

class LinkCheckTest : public ::testing::Test {
 protected:
  // The site the links are held against. notes.txt has a type that is not installed, so a link to
  // it is broken although the site lists it. sub has an index page and pics has none, which
  // decides whether a link to the folder itself is sound.
  LinkCheckTest() {
    s.File("ABOUT", "about.htm", "Html", "<h2 id=\"intro\">About</h2><a name=\"old\"></a>");
    s.File("ODD", "a&b.htm", "Html");
    s.File("SPACE", "my page.htm", "Html");
    s.File("LOGO", "logo.gif", "Image");
    s.File("CSS", "style.css", "Style");
    s.File("NOTES", "notes.txt", "Note");
    s.Folder("SUB", "sub");
    s.File("SUBINDEX", "sub/index.htm", "Html", "<p id=\"s\"></p><a href=\"../about.htm#intro\">up</a>");
    s.File("PICS_LOGO", "pics/logo.gif", "Image");
  }

  // Adds the home page after all others. Broken links come in the order the pages were added, so
  // those of the home page are last in a test's expected lines.
  LinkCheckResult Check(const std::string& home) {
    s.File("HOME", "index.htm", "Html", home);
    return CheckLinks(s.site.state, {});
  }

  LinkSite s;
};

TEST_F(LinkCheckTest, EachKindOfBrokenLinkIsReportedWithItsReason) {
  const struct {
    const char* url;
    const char* reason;  // empty: the link is sound
  } cases[] = {
      {"about.htm", ""},
      {"./about.htm?x=1", ""},
      {"/about.htm", ""},
      {"gone.htm", "no file of the site is installed as gone.htm"},
      {"About.htm", "letter case differs from the installed about.htm"},
      {"SUB/", "letter case differs from the installed sub"},
      {"about.htm#intro", ""},
      {"about.htm#old", ""},
      {"about.htm#", ""},
      {"about.htm#team", "no anchor \"team\" in about.htm"},
      {"#top", "no anchor \"top\" in index.htm"},
      {"#here", ""},
      {"sub/", ""},
      {"sub", ""},
      {"sub/#s", ""},
      {"sub/#t", "no anchor \"t\" in sub/index.htm"},
      {"pics/", "the folder has no index page"},
      {"pics/logo.gif", ""},
      {"pics/logo.gif#x", ""},
      {"http://example.org/site/about.htm", ""},
      {"http://example.org/site/", ""},
      {"http://example.org/site/gone.htm", "no file of the site is installed as gone.htm"},
      {"../outside.htm", "leads above the site's root"},
      {"sub/../../outside.htm", "leads above the site's root"},
      {"my%20page.htm", ""},
      {"notes.txt", "no file of the site is installed as notes.txt"},
      {"mailto:a@example.org", ""},
      {"tel:+123", ""},
      {"javascript:void(0)", ""},
      {"data:image/gif;base64,R0lGOD", ""},
      {"https://elsewhere.example/gone.htm", ""},
      {"//elsewhere.example/x", ""},
  };
  std::string home = "<p id=\"here\"></p>\n";
  std::map<std::string, std::string> expected;
  for (const auto& c : cases) {
    // Each link stands in the same page, so "#here" and "#top" are looked up in index.htm itself.
    home += "<a href=\"" + std::string(c.url) + "\">x</a>\n";
    if (*c.reason != '\0') expected[c.url] = c.reason;
  }
  // The URL is reported with its entities decoded, hence the key gone.htm#q. As the file is
  // missing, the reason names only the file and says nothing of the anchor.
  home += "<a href=\"a&amp;b.htm\">entity</a><a href=\"gone&#46;htm#q\">entity</a>\n";
  expected["gone.htm#q"] = "no file of the site is installed as gone.htm";
  home +=
      "<img src=\"logo.gif\" srcset=\"logo.gif 1x, logo2.gif 2x\"><link rel=stylesheet "
      "href=\"style2.css\">\n";
  // Only the second srcset candidate is missing; logo.gif is sound in both places.
  expected["logo2.gif"] = "no file of the site is installed as logo2.gif";
  expected["style2.css"] = "no file of the site is installed as style2.css";
  // Nothing is added to the expected links here: neither a comment nor a script's text holds
  // links.
  home +=
      "<!-- <a href=\"in-comment.htm\"> --><script>document.write('<a href=\"in-script.htm\">')</script>\n";

  const LinkCheckResult result = Check(home);
  EXPECT_EQ(Reasons(result), expected);
  // The pages are about.htm, a&b.htm, my page.htm, sub/index.htm and index.htm; the images, the
  // style sheet and the note are not scanned.
  EXPECT_EQ(result.pages, 5);
  // The two links to elsewhere.example. Addresses such as mailto:, tel:, javascript: and data: are
  // passed over without being counted.
  EXPECT_EQ(result.externalSkipped, 2);
}

TEST_F(LinkCheckTest, EachBrokenLinkNamesItsPageAndLine) {
  // Links lead from the folder of their own page: "../index.htm#s" is sub/index.htm here, where
  // the anchor s exists. The home page has no such anchor.
  s.File("DEEP", "sub/deep/page.htm", "Html",
         "<p>\n<a href=\"../index.htm#s\">ok</a>\n<a href=\"page.htm#none\">");
  const LinkCheckResult result = Check("<a href=\"x.htm\">\n\n<img src=\"y.gif\">");
  // Has to be an ASSERT, since the entries are read by index below.
  ASSERT_EQ(result.broken.size(), 3u);
  const std::string ref = result.broken[0].pageRef;
  EXPECT_EQ(BrokenLines(result),
            "sub/deep/page.htm\t3\tpage.htm#none\tno anchor \"none\" in sub/deep/page.htm\n"
            "index.htm\t1\tx.htm\tno file of the site is installed as x.htm\n"
            "index.htm\t3\ty.gif\tno file of the site is installed as y.gif\n");
  EXPECT_EQ(result.broken[0].pageRef, "DEEP");
  EXPECT_EQ(result.broken[1].pageRef, "HOME");
}

TEST_F(LinkCheckTest, APageThatCannotBeReadIsReported) {
  s.site.Add("LOST", "lost.htm", "Html");
  const LinkCheckResult result = Check("<a href=\"lost.htm\">");
  // The fault is the page's own, so the line is 0 and the URL empty. The home page's link to it is
  // still sound, because lost.htm is a name of the site.
  EXPECT_EQ(BrokenLines(result), "lost.htm\t0\t\tthe page cannot be read\n");
}

TEST_F(LinkCheckTest, TheSameNumbersOnAnyNumberOfThreads) {
  // Half of the pages are made in memory, half are read.
  for (int i = 0; i < 40; ++i) {
    const std::string n = std::to_string(i);
    // Each page links to the next, and a .tpl page is installed as .htm, so links to it are sound.
    // Only p39 leads nowhere, as there is no p40.
    s.File("P" + n, "p" + n + (i % 2 == 0 ? ".tpl" : ".htm"), i % 2 == 0 ? "Page" : "Html",
           "<a href=\"p" + std::to_string(i + 1) + ".htm\">next</a> P" + n + "\n");
  }
  s.File("HOME", "index.htm", "Html", "<a href=\"p0.htm\">");
  const std::string one = BrokenLines(CheckLinks(s.site.state, {false, {}, 1}));
  EXPECT_EQ(one, "p39.htm\t1\tp40.htm\tno file of the site is installed as p40.htm\n");
  // The whole text is compared, so the order of the broken links may not depend on which thread
  // finishes first.
  EXPECT_EQ(BrokenLines(CheckLinks(s.site.state, {false, {}, 4})), one);
}

}  // namespace
}  // namespace tessarin

namespace tessarin {
namespace {

TEST(LinkCheckPagesTest, PagesNotGeneratedAreRenderedAndGeneratedOnesAreRead) {
  LinkSite s;
  WebObj& about = s.File("ABOUT_REF", "about.htm", "Html", "<p id=\"team\">");
  // The page FRESH holds the word ABOUT_REF, which is replaced by this value, with %url% as the
  // full address of about.htm. The link exists only after that step, so finding it broken proves
  // that the page was rendered.
  about.RefVal = "<a href=\"%url%#staff\">About</a>";
  // Never generated: made in memory with its tokens replaced.
  WebObj& fresh = s.File("FRESH", "sub/fresh.tpl", "Page", "ABOUT_REF\r\n<a href=\"x.htm\">\n");
  fresh.Updated = MakeDateTime(2026, 12, 1);
  // Generated since its last change: its generated file is what is installed.
  WebObj& done = s.File("DONE", "done.tpl", "Page", "<a href=\"about.htm\">\n");
  done.Updated = MakeDateTime(2026, 12, 1);
  done.Generated = MakeDateTime(2026, 12, 2);
  // Puts the template's file time before the generation too, so that neither the object nor its
  // file counts as changed since.
  s.src.SetModified("done.tpl", ToTimeT(MakeDateTime(2026, 12, 1)));
  // The two versions differ on purpose: the template links to about.htm, which is sound, and the
  // generated file to stale.htm, which is not. Only reading the generated file gives the broken
  // link expected below.
  s.src.Write("done.htm", "<a href=\"stale.htm\">\n");

  const LinkCheckResult result = CheckLinks(s.site.state, {});
  // The pages go by their installed names, and x.htm is looked for beside its page, as sub/x.htm.
  EXPECT_EQ(BrokenLines(result),
            "sub/fresh.htm\t1\thttp://example.org/site/about.htm#staff\tno anchor \"staff\" in about.htm\n"
            "sub/fresh.htm\t2\tx.htm\tno file of the site is installed as sub/x.htm\n"
            "done.htm\t1\tstale.htm\tno file of the site is installed as stale.htm\n");
  // Rendering for the check leaves no trace: no file is written and the page does not pass for
  // generated.
  EXPECT_FALSE(s.src.Exists("sub/fresh.htm"));
  // This reads fresh after another page was added, so the references File() returns have to stay
  // valid while the site grows.
  EXPECT_EQ(fresh.Generated, WebObj().Generated);
}

}  // namespace
}  // namespace tessarin

namespace tessarin {
namespace {

TEST(LinkCheckProgressTest, ShowsItsProgressAndCancelStopsIt) {
  LinkSite s;
  for (int i = 0; i < 150; ++i)
    s.File("P" + std::to_string(i), "p" + std::to_string(i) + ".htm", "Html", "<a href=\"gone.htm\">");
  LinkCheckSettings settings;
  settings.showProgress = true;
  const LinkCheckResult whole = CheckLinks(s.site.state, settings);
  EXPECT_FALSE(whole.cancelled);
  // All pages link to the same missing file, and each one is reported for itself.
  EXPECT_EQ(whole.broken.size(), 150u);
  EXPECT_EQ(s.site.ui.ProgressCaptions(), std::vector<std::string>{kCheckingLinksCaption});
  // The text changes with every 64th page, so 150 pages give three texts, at 0, 64 and 128.
  EXPECT_EQ(s.site.ui.ProgressTexts(),
            (std::vector<std::string>{"Checking p0.htm", "Checking p64.htm", "Checking p128.htm"}));
  EXPECT_FALSE(s.site.ui.ProgressShown());

  s.site.ui.CancelAtEvent(2);
  const LinkCheckResult stopped = CheckLinks(s.site.state, settings);
  EXPECT_TRUE(stopped.cancelled);
  // A cancelled check hands back no broken links at all. A caller has to look at cancelled first,
  // or it would take the empty list for a sound site.
  EXPECT_TRUE(stopped.broken.empty());
  EXPECT_FALSE(s.site.ui.ProgressShown());
}

TEST(LinkCheckBaseTest, RelativeUrlsLeadFromThePagesBaseElement) {
  LinkSite s;
  s.File("ABOUT", "about.htm", "Html", "<p id=\"intro\">");
  s.File("HOME", "index.htm", "Html", "<p id=\"top\">");
  // With this base, links lead from the site's root instead of sub/: b.htm is missing there,
  // although the page itself is sub/b.htm. Even a bare "#top" follows the base and is looked up in
  // the root's index.htm.
  s.File("B", "sub/b.htm", "Html",
         "<base href=\"http://example.org/site/\"><a href=\"about.htm#intro\"><a href=\"#top\">\n"
         "<a href=\"b.htm\"><a href=\"#nowhere\">");
  // The base is itself relative, leading from sub/ to about.htm, so both anchors are looked up
  // there and not in the page.
  s.File("C", "sub/c.htm", "Html", "<base href=\"../about.htm\"><a href=\"#intro\"><a href=\"#gone\">");
  // A base on another server makes its relative links external, so gone.htm is skipped and not
  // reported.
  s.File("D", "sub/d.htm", "Html", "<base href=\"https://elsewhere.example/\"><a href=\"gone.htm\">");
  const LinkCheckResult result = CheckLinks(s.site.state, {});
  EXPECT_EQ(BrokenLines(result),
            "sub/b.htm\t2\tb.htm\tno file of the site is installed as b.htm\n"
            "sub/b.htm\t2\t#nowhere\tno anchor \"nowhere\" in index.htm\n"
            "sub/c.htm\t1\t#gone\tno anchor \"gone\" in about.htm\n");
  EXPECT_EQ(result.externalSkipped, 1);
}

TEST(LinkCheckBaseTest, TheSitesBaseUrlMatchesOnlyAsAWhole) {
  LinkSite s;
  s.site.state.SiteOptions.BaseUrl = "http://example.org/site";
  s.File("ABOUT", "about.htm", "Html");
  s.File("HOME", "index.htm", "Html",
         "<a href=\"http://example.org/site/about.htm\"><a href=\"http://example.org/sitemap.htm\">"
         "<a href=\"http://example.org/site/gone.htm\">");
  const LinkCheckResult result = CheckLinks(s.site.state, {});
  EXPECT_EQ(BrokenLines(result),
            "index.htm\t1\thttp://example.org/site/gone.htm\tno file of the site is installed as gone.htm\n");
  EXPECT_EQ(result.externalSkipped, 1);
}

TEST(LinkCheckBaseTest, ABaseUrlThatIsABarePathStillLeavesOtherServersExternal) {
  LinkSite s;
  // Taken as a plain prefix, "/" would also match "//elsewhere.example/about.htm", which names
  // another server. Only the links with a single slash are the site's own.
  s.site.state.SiteOptions.BaseUrl = "/";
  s.File("ABOUT", "about.htm", "Html");
  s.File("HOME", "index.htm", "Html",
         "<a href=\"//elsewhere.example/about.htm\"><a href=\"/about.htm\"><a href=\"/gone.htm\">");
  const LinkCheckResult result = CheckLinks(s.site.state, {});
  EXPECT_EQ(BrokenLines(result), "index.htm\t1\t/gone.htm\tno file of the site is installed as gone.htm\n");
  EXPECT_EQ(result.externalSkipped, 1);
}

}  // namespace
}  // namespace tessarin
