// The links and anchors a page's HTML holds, as a browser reads them.
#include "linkcheck/htmllinks.h"

#include <gtest/gtest.h>

namespace tessarin {
namespace {

std::vector<std::string> Urls(const PageScan& scan) {
  std::vector<std::string> urls;
  for (const PageLink& link : scan.links) urls.push_back(link.url);
  return urls;
}

TEST(HtmlLinksTest, FindsTheUrlsOfAttributesOnlyWithTheirLines) {
  const PageScan scan = ScanHtml(
      "<html><head><link rel=stylesheet href=\"s.css\"><script src='a.js'>\n"
      "var s = '<a href=\"in-script.htm\">';</script></head>\n"
      "<body><!-- <a href=\"in-comment.htm\"> -->\n"
      "<p>text href=\"in-text.htm\"</p><a href=\"a&amp;b.htm\">x</a>\n"
      "<img src=\"  pic.gif \" srcset=\"s1.gif 1x, s2.gif 2x\"><a href=\"\">self</a><area href=\"map.htm\">\n"
      "<a\nhref=\"&#x61;bout.htm\">entity</a></body></html>");
  // Entities are decoded, spaces around a URL are cut and a srcset gives one URL per candidate.
  // The empty href is left out, as are the look-alikes in the script, the comment and the plain
  // text.
  EXPECT_EQ(Urls(scan), (std::vector<std::string>{"s.css", "a.js", "a&b.htm", "pic.gif", "s1.gif", "s2.gif",
                                                  "map.htm", "about.htm"}));
  std::vector<int> lines;
  for (const PageLink& link : scan.links) lines.push_back(link.line);
  EXPECT_EQ(lines, (std::vector<int>{1, 1, 4, 5, 5, 5, 5, 7}));
}

TEST(HtmlLinksTest, AnchorsAreIdsAndNamesOfLinksOnly) {
  const PageScan scan = ScanHtml(
      "<h1 id=\"top\">T</h1><a name=\"old\"></a><input name=\"field\"><div id=\"top\"></div>"
      "<!-- <p id=\"hidden\"> --><template><p id=\"kept\"></p></template>");
  // The anchors come sorted and without duplicates: "top" is set twice and listed once. The name
  // of an input is no anchor, while an id inside a template counts.
  EXPECT_EQ(scan.anchors, (std::vector<std::string>{"kept", "old", "top"}));
  EXPECT_TRUE(scan.HasAnchor("old"));
  EXPECT_FALSE(scan.HasAnchor("field"));
  EXPECT_FALSE(scan.HasAnchor("hidden"));
}

TEST(HtmlLinksTest, TheFirstBaseIsKeptApartFromTheLinks) {
  // The base is trimmed like a link's URL, and the second base element changes nothing.
  const PageScan scan = ScanHtml(
      "<head><base href=\" http://x.org/a/ \" target=_top><base href=\"second/\"></head><a href=\"b.htm\">");
  EXPECT_EQ(scan.base, "http://x.org/a/");
  EXPECT_EQ(Urls(scan), std::vector<std::string>{"b.htm"});
}

TEST(HtmlLinksTest, SrcsetCandidates) {
  // A comma after a descriptor separates candidates even without a space, as in "1x,b.gif". One
  // inside a URL belongs to it, and a doubled comma gives no empty entry.
  const struct {
    const char* srcset;
    std::vector<std::string> urls;
  } cases[] = {
      {"a.gif", {"a.gif"}},
      {"a.gif 1x, b.gif 2x", {"a.gif", "b.gif"}},
      {"a.gif 1x,b.gif 2x", {"a.gif", "b.gif"}},
      {" a.gif 100w ,\n b.gif 200w ", {"a.gif", "b.gif"}},
      {"a,b.gif 1x", {"a,b.gif"}},  // only commas at a URL's end separate it
      {"a.gif,, b.gif", {"a.gif", "b.gif"}},
      {"", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(SrcsetUrls(c.srcset), c.urls) << c.srcset;
}

TEST(HtmlLinksTest, DeeplyNestedMarkupIsWalkedWithoutRecursion) {
  std::string html;
  // The spans are never closed, so the link lies 100000 elements deep; a walk with one call per
  // level could run out of stack here.
  for (int i = 0; i < 100000; ++i) html += "<span>";
  html += "<a href=\"deep.htm\">";
  const PageScan scan = ScanHtml(html);
  EXPECT_EQ(Urls(scan), std::vector<std::string>{"deep.htm"});
}

}  // namespace
}  // namespace tessarin
