/*
 * Checks the two texts worked out for an object: its reference text, made by filling an expression
 * with attribute values, and its URL as seen from a given folder. Both are table tests in which
 * each row builds a fresh object, so no stored text carries over. The rows record exact results,
 * odd ones included, because a changed result would alter the text of the pages. The URL tests
 * also need a site, since the base URL and the extensions of the types come from there.
 */
#include <gtest/gtest.h>

#include <utility>

#include "support/testsite.h"

namespace tessarin {
namespace {

using testing_support::TestSite;

// The attributes are a list and not a map because their order decides the result.
struct ExprCase {
  const char* label;
  std::vector<std::pair<std::string, std::string>> attribs;
  const char* expr;
  const char* expected;
};

TEST(GenRefVal, ExpressionTable) {
  // Attributes are handled one after the other, one pass each. With a holding %b% and b holding B,
  // %a% gives B, as b's pass comes later; the other way round %a% stays in the text. Each pass
  // also shortens one double space, so two attributes turn three double spaces into one. Without
  // attributes there is no pass, and even %desc% and %file% stay.
  const ExprCase cases[] = {
      {"no field, quotes", {}, "<a href=\"x\">", "<a href='x'>"},
      {"no attributes keeps desc and file", {}, "%desc% %file%", "%desc% %file%"},
      {"attribute, desc, file",
       {{"title", "Home"}},
       "<b>%title%</b> %desc% %file%",
       "<b>Home</b> Desc dir\\p.tpl"},
      {"field case differs", {{"title", "Home"}}, "%Title%", "%Title%"},
      {"url untouched", {{"title", "x"}}, "<a href=%url%>", "<a href=%url%>"},
      {"url as attribute", {{"url", "U"}}, "%url%", "U"},
      {"empty value: first only", {{"t", ""}}, "%t%-%t%", "-%t%"},
      {"one double space per pass", {{"a", "1"}, {"b", "2"}}, "x  y  z  w", "x y z  w"},
      {"later attribute expands earlier value", {{"a", "%b%"}, {"b", "B"}}, "%a%", "B"},
      {"earlier attribute stays in later value", {{"a", "A"}, {"b", "%a%"}}, "%b%", "%a%"},
      {"value holding its own field", {{"t", "<%t%>"}}, "%t% %t%", "<%t%> <%t%>"},
  };
  for (const ExprCase& c : cases) {
    SCOPED_TRACE(c.label);
    WebObj obj;
    obj.Name = "Desc";
    obj.Filename = "dir\\p.tpl";
    for (const auto& [name, value] : c.attribs) obj.AddAttrib(name, value);
    obj.AttribExpr = c.expr;
    EXPECT_EQ(obj.GenRefVal(), c.expected);
    // The result is both returned and kept in the object, and the two must agree.
    EXPECT_EQ(obj.RefVal, c.expected);
  }
}

TEST(GenRefVal, StoresTheExpressionWithApostrophes) {
  WebObj obj;
  obj.AttribExpr = "say \"so\"";
  obj.GenRefVal();
  // The stored expression itself is changed, not just the text made from it.
  EXPECT_EQ(obj.AttribExpr, "say 'so'");
}

TEST(CalcUrl, UrlTable) {
  TestSite site;
  site.state.SiteOptions.BaseUrl = "http://example.org/";
  site.AddType("Template", "tpl", "htm");
  site.AddType("Image", "gif");
  // fileDir is the folder of the page holding the link, url the path from the site's root, and
  // result the link to write. The same folder gives the bare name, an empty fileDir the url
  // itself, and another folder the base URL plus url. A two-level folder such as x\y gets the full
  // address even for its own files. Only the ending of a name is replaced, so the folder v.tpl
  // keeps its name.
  struct {
    const char* filename;
    const char* type;
    const char* fileDir;
    const char* url;
    const char* result;
  } cases[] = {
      {"index.tpl", "Template", "", "index.htm", "index.htm"},
      {"sub\\a.tpl", "Template", "sub", "sub/a.htm", "a.htm"},
      {"sub\\a.tpl", "Template", "other", "sub/a.htm", "http://example.org/sub/a.htm"},
      {"pics\\logo.gif", "Image", "", "pics/logo.gif", "pics/logo.gif"},
      {"logo.gif", "Image", "sub", "logo.gif", "http://example.org/logo.gif"},
      {"x\\y\\z.gif", "Image", "x\\y", "x/y/z.gif", "http://example.org/x/y/z.gif"},
      {"pics\\logo.gif", "Image", "_NULL_", "pics/logo.gif", "http://example.org/pics/logo.gif"},
      {"sub\\A.TPL", "Template", "", "sub/A.htm", "sub/A.htm"},
      {"v.tpl\\p.tpl", "Template", "", "v.tpl/p.htm", "v.tpl/p.htm"},
      {"v.tpl\\p.tpl", "Template", "v.tpl", "v.tpl/p.htm", "p.htm"},
      {"p.tplx", "Template", "", "p.tplx", "p.tplx"},
      {"", "Template", "sub", "", "http://example.org/"},
      {"", "Template", "", "", ""},
      {"_NULL_\\p.gif", "Image", "_NULL_", "_NULL_/p.gif", "p.gif"},
      {"p.tpl", "Unknown", "", "p.tpl", "p.tpl"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.filename) + " from " + c.fileDir);
    WebObj obj;
    obj.Filename = c.filename;
    obj.ObjType = c.type;
    // The form that stores nothing gives the same URL.
    EXPECT_EQ(std::as_const(obj).UrlFrom(site.state, c.fileDir), c.result);
    // Has to be checked before CalcUrl runs, which fills the field.
    EXPECT_TRUE(obj.Url.empty());
    EXPECT_EQ(obj.CalcUrl(site.state, c.fileDir), c.result);
    EXPECT_EQ(obj.Url, c.url);
  }
}

TEST(CalcUrl, GeneratedExtensionStartingWithTheSourceOneEnds) {
  TestSite site;
  site.AddType("Long", "htm", "html");
  WebObj obj;
  obj.ObjType = "Long";
  obj.Filename = "a.htm";
  // The new ending .html still contains .htm, so replacing until none is left would never finish;
  // it is replaced once.
  EXPECT_EQ(obj.CalcUrl(site.state, ""), "a.html");
}

}  // namespace
}  // namespace tessarin
