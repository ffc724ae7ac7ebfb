// The HTML report of a link check, read back by an HTML parser.
#include "linkcheck/linkreport.h"

#include <gtest/gtest.h>
#include <gumbo.h>

#include <memory>
#include <vector>

namespace tessarin {
namespace {

// Gumbo's tree has to be freed by its own function, with the same options it was parsed with.
struct OutputDeleter {
  void operator()(GumboOutput* output) const { gumbo_destroy_output(&kGumboDefaultOptions, output); }
};

// The text of a node and everything in it.
std::string TextOf(const GumboNode* node) {
  if (node->type == GUMBO_NODE_TEXT) return node->v.text.text;
  // Comments and nodes of mere white space add nothing, so layout between tags does not show in
  // the texts.
  if (node->type != GUMBO_NODE_ELEMENT) return {};
  std::string text;
  const GumboVector& children = node->v.element.children;
  for (unsigned i = 0; i < children.length; ++i)
    text += TextOf(static_cast<const GumboNode*>(children.data[i]));
  return text;
}

// The texts of every element with the tag, in document order.
void Collect(const GumboNode* node, GumboTag tag, std::vector<std::string>& texts) {
  if (node->type != GUMBO_NODE_ELEMENT) return;
  // Adding the element before its children are visited is what gives document order.
  if (node->v.element.tag == tag) texts.push_back(TextOf(node));
  const GumboVector& children = node->v.element.children;
  for (unsigned i = 0; i < children.length; ++i)
    Collect(static_cast<const GumboNode*>(children.data[i]), tag, texts);
}

struct ParsedReport {
  // The HTML may go once this returns, as it does when a temporary is passed. The decoded text
  // read above belongs to the output, but Gumbo's pointers to the original text lead into html and
  // must not be used later.
  explicit ParsedReport(const std::string& html)
      : output(gumbo_parse_with_options(&kGumboDefaultOptions, html.data(), html.size())) {}
  std::vector<std::string> Texts(GumboTag tag) const {
    std::vector<std::string> texts;
    Collect(output->root, tag, texts);
    return texts;
  }
  std::unique_ptr<GumboOutput, OutputDeleter> output;
};

TEST(LinkReportTest, IsValidHtmlWithSummaryAndBrokenLinksByPage) {
  LinkCheckResult result;
  result.pages = 3;
  result.links = 12;
  result.externalSkipped = 2;
  // Page names, URLs and reasons hold markup and quotes, so a value written without escaping would
  // change the parsed tree. The two links of HOME stand together and must share one heading.
  result.broken = {
      {"HOME", "index.htm", 4, "a.htm?x=1&y=<script>alert(1)</script>",
       "no file of the site is installed as a.htm"},
      {"HOME", "index.htm", 9, "b.htm#\"q'", "no anchor \"q'\" in b.htm"},
      {"SUB", "sub/<i>x</i>.htm", 2, "../c.gif", "leads above the site's root"},
  };
  const std::string html = LinkReportHtml(result, "my <site>.site");
  const ParsedReport report(html);
  // The parser repairs bad markup silently, so its list of errors is what shows that the report is
  // well formed.
  EXPECT_EQ(report.output->errors.length, 0u) << html;
  EXPECT_EQ(report.Texts(GUMBO_TAG_TITLE), std::vector<std::string>{"Link check of my <site>.site"});
  // An unescaped value would turn up as a real script or i element; the texts below must hold the
  // tags as plain characters instead.
  EXPECT_EQ(report.Texts(GUMBO_TAG_SCRIPT), std::vector<std::string>{});
  EXPECT_EQ(report.Texts(GUMBO_TAG_I), std::vector<std::string>{});
  EXPECT_EQ(report.Texts(GUMBO_TAG_H2), (std::vector<std::string>{"index.htm", "sub/<i>x</i>.htm"}));
  const std::vector<std::string> cells = report.Texts(GUMBO_TAG_TD);
  // The first four cells are the summary: 3 pages, 12 links, 3 broken, 2 external skipped. After
  // them each broken link has three: line, URL and reason.
  EXPECT_EQ(cells, (std::vector<std::string>{"3", "12", "3", "2",  //
                                             "4", "a.htm?x=1&y=<script>alert(1)</script>",
                                             "no file of the site is installed as a.htm", "9", "b.htm#\"q'",
                                             "no anchor \"q'\" in b.htm",  //
                                             "2", "../c.gif", "leads above the site's root"}));
  // One table for the summary and one for each of the two pages.
  EXPECT_EQ(report.Texts(GUMBO_TAG_TABLE).size(), 3u);
}

TEST(LinkReportTest, ACleanSiteSaysSo) {
  LinkCheckResult result;
  result.pages = 1;
  const ParsedReport report(LinkReportHtml(result, "s.site"));
  EXPECT_EQ(report.Texts(GUMBO_TAG_P), std::vector<std::string>{"No broken links."});
  // Without broken links there is no page heading either.
  EXPECT_EQ(report.Texts(GUMBO_TAG_H2), std::vector<std::string>{});
}

}  // namespace
}  // namespace tessarin
