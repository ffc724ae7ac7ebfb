// Render on request: every page the server shows holds exactly the bytes Generate writes,
// on the demo and on random sites, plus the reload script before the last "</body>".
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "generate/commands.h"
#include "generate/generateobj.h"
#include "loadeddemo.h"
#include "model/siteops.h"
#include "model/webobj.h"
#include "platform/paths.h"
#include "preview/contenttypes.h"
#include "preview/urlmap.h"
#include "support/previewclient.h"
#include "support/testsite.h"

namespace tessarin {
namespace {

namespace fs = std::filesystem;
using testing_support::Fetch;
using testing_support::HttpReply;
using testing_support::ServedSite;
using testing_support::TempDir;
using testing_support::TestSite;
using testing_support::WithoutScript;

// Every file below a directory, by its path relative to it.
std::map<std::string, std::string> Tree(const std::string& root) {
  // The map sorts by path, so two trees compare equal whatever order the directory walk takes.
  // Folders themselves are not entered, so an added empty folder would not show as a difference.
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (entry.is_regular_file())
      files[fs::relative(entry.path(), root).string()] = TempDir::Read(entry.path());
  }
  return files;
}

// Fetches every object the server shows and compares it with the file generation wrote
// (a page) or the source file (anything else); HTML also carries the reload script. Returns the number of
// pages compared.
int ExpectServedAsGenerated(AppState& state, const ServedSite& server) {
  // Several cases below are skipped without a failure, so a caller has to check this count to know
  // that pages were really compared.
  int pages = 0;
  for (int i = 1; i <= state.SiteObjects.NoOfObjects(); ++i) {
    const WebObj& obj = state.SiteObjects.Item(i);
    const std::string path = PreviewPath(state, obj);
    if (path.empty()) continue;
    SCOPED_TRACE(path);
    const DueWork work = ClassifyDue(state, obj);
    // A page is held against the file generation wrote at generatedPath. Anything else is held
    // against its source, found by its Filename below SrcDir.
    const std::string file = work.kind == DueWork::Kind::Page
                                 ? work.generatedPath
                                 : JoinNativePath(state.SiteOptions.SrcDir, obj.Filename);
    if (!fs::exists(file)) continue;
    const HttpReply reply = Fetch(server.Url("/" + path));
    if (work.kind == DueWork::Kind::Page && reply.status == 500) continue;  // a page generation also failed
    EXPECT_EQ(reply.status, 200);
    const std::string expected = TempDir::Read(file);
    // An HTML file that is no page gets the script too, so it takes the same branch. Other content
    // must match byte for byte, with nothing stripped.
    if (work.kind == DueWork::Kind::Page || IsHtml(ContentTypeFor(path))) {
      std::string where;
      EXPECT_EQ(WithoutScript(reply.body, &where), expected);
      // The place is judged by the file on disk: with "</body>" in it the script must stand before
      // that tag, without one it must come last.
      const bool hasBodyEnd = expected.find("</body>") != std::string::npos;
      EXPECT_EQ(where, hasBodyEnd ? "before </body>" : "end");
      pages += work.kind == DueWork::Kind::Page ? 1 : 0;
    } else {
      EXPECT_EQ(reply.body, expected);
    }
  }
  return pages;
}

// The tree is recorded after generation and before the server starts, so any difference found at
// the end comes from serving. The inner block ends the server's life before that last comparison,
// which therefore covers its shutdown too.
TEST(RenderOnRequest, EveryDemoPageIsWhatGenerateWritesAndServingWritesNothing) {
  testing_support::LoadedDemo loaded;
  AppState& state = loaded.state;
  GenerateAllCmd(state);
  ASSERT_TRUE(loaded.ui.MessageTexts().empty());
  const auto before = Tree(loaded.dir.Path());
  // The Generated dates live in the objects in memory, where a comparison of files would miss a
  // change, so they are collected separately. Objects are numbered from 1.
  const auto stamps = [&state] {
    std::vector<DateTime> dates;
    for (int i = 1; i <= state.SiteObjects.NoOfObjects(); ++i)
      dates.push_back(state.SiteObjects.Item(i).Generated);
    return dates;
  };
  const std::vector<DateTime> generated = stamps();
  {
    ServedSite server(state, PreviewOptions{0, false, loaded.demo.siteFile, nullptr});
    // The exact count keeps the test from passing on skipped pages.
    EXPECT_EQ(ExpectServedAsGenerated(state, server), 4);
    const HttpReply root = Fetch(server.Url("/"));
    EXPECT_EQ(WithoutScript(root.body), TempDir::Read(loaded.demo.srcDir + "/index.htm"));
  }
  EXPECT_EQ(Tree(loaded.dir.Path()), before);
  EXPECT_EQ(stamps(), generated);
}

// Both files go before the server starts. Losing a page's own source fails the request with status
// 500, while losing an include file still gives the page, status 200, with the error text inside
// it. In neither case may the user interface record a message.
TEST(RenderOnRequest, AMissingSourceOrIncludeFileIsSaidOnThePageNotInAMessageBox) {
  testing_support::LoadedDemo loaded;
  const std::string src = loaded.demo.srcDir;
  std::filesystem::remove(src + "/header.inc");
  std::filesystem::remove(src + "/index.tpl");
  ServedSite server(loaded.state, PreviewOptions{0, false, loaded.demo.siteFile, nullptr});
  const HttpReply missing = Fetch(server.Url("/index.htm"));
  EXPECT_EQ(missing.status, 500);
  EXPECT_NE(missing.body.find("An error occured trying to make " + src + "/index.htm. Check that " + src +
                              "/index.tpl exists."),
            std::string::npos);
  EXPECT_EQ(testing_support::MadeAt(missing.body), 0);  // it reloads once the source is back
  const HttpReply page = Fetch(server.Url("/about.htm"));
  EXPECT_EQ(page.status, 200);
  EXPECT_NE(page.body.find("Error reading include file: " + loaded.demo.srcDir +
                           "/header.inc. This file will not be included if it is referenced.</div>"),
            std::string::npos);
  EXPECT_TRUE(loaded.ui.MessageTexts().empty());
}

// A random site: clashing names, includes holding tokens, children along several paths,
// markers, pages in folders, attributes and fields, files with and without a body end.
void BuildRandomSite(TestSite& site, const TempDir& dir, unsigned seed) {
  std::mt19937 random(seed);
  // Gives 0 to n - 1, so n must be above zero. All choices come from one seeded sequence: adding
  // or removing a draw changes everything drawn after it for the same seed.
  const auto pick = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  AppState& state = site.state;
  state.SiteOptions.SrcDir = dir.Path("src");
  state.SiteOptions.BaseUrl = "http://b/";
  site.AddType("Page", "tpl", "htm").fInstall = true;
  site.AddType("Inc", "inc").fInclude = true;
  site.AddType("Img", "gif").fInstall = true;
  site.AddType("Html", "html").fInstall = true;
  // With a digit from 0 to 2 added, names overlap: "$C" and 1 give "$C1", which begins "$C1" and
  // 0, "$C10". Likewise "B0" lies inside "$B0" and "$AB0". The same name can also be drawn twice.
  const char* const names[] = {"$A", "$AB", "$B", "B", "$C1", "$C", "X"};
  // Between 4 and 13 objects, so refs is not empty when later draws take its size as their range.
  const int count = 4 + pick(10);
  std::vector<std::string> refs;
  for (int i = 0; i < count; ++i) {
    // "Page" stands twice to be drawn two times in five, as pages are what the test counts.
    const char* const types[] = {"Page", "Page", "Inc", "Img", "Html"};
    const std::string type = types[pick(5)];
    const std::string ext = type == "Page"  ? ".tpl"
                            : type == "Inc" ? ".inc"
                            : type == "Img" ? ".gif"
                                            : ".html";
    // The index keeps file names apart even where reference names repeat. Object 3 as an image in
    // the folder becomes "sub\f3.gif"; the backslash is turned into the native separator when the
    // file is written.
    const std::string filename = (pick(3) == 0 ? "sub\\" : "") + std::string("f") + std::to_string(i) + ext;
    std::string ref = names[pick(7)] + std::to_string(pick(3));
    refs.push_back(ref);
    WebObj& obj = site.Add(ref, filename, type);
    obj.Name = "desc" + std::to_string(i);
    // The replacement text holds the object's own reference name, so inserted text contains a
    // token again. One object in four has no replacement text.
    obj.RefVal = pick(4) == 0 ? "" : "<a href='%url%'>" + ref + "%new%%updated%</a>";
    obj.CrDate = site.clock.Now() - pick(30);
    obj.Updated = site.clock.Now() - pick(30);
    if (pick(3) == 0) obj.AddAttrib("t", "T" + std::to_string(i));
  }
  // Links are drawn once all names exist, so a child may come later in the list than its parent. A
  // draw can also hit the parent's own name, giving a link to itself.
  for (const std::string& ref : refs) {
    for (int k = pick(3); k > 0; --k)
      site.Link(ref, refs[static_cast<std::size_t>(pick(static_cast<int>(refs.size())))]);
  }
  // These limits reach 19 days while the dates above go back as far as 29, so objects can fall on
  // either side.
  state.SiteOptions.NewDays = pick(20);
  state.SiteOptions.UpdatedDays = pick(20);
  // The marker is itself a reference name, so inserting it brings in another token.
  state.SiteOptions.NewToken = refs[static_cast<std::size_t>(pick(static_cast<int>(refs.size())))];
  state.ProgramOptions.fChildrenAsTokens = pick(2) == 0;
  for (int i = 1; i <= state.SiteObjects.NoOfObjects(); ++i) {
    const WebObj& obj = state.SiteObjects.Item(i);
    std::string text = pick(2) == 0 ? "<html><body>\r\n" : "";
    // Up to four lines, possibly none, so a file can be empty. Line ends are mixed on purpose,
    // since the comparison is by bytes and a changed line end would show.
    for (int line = pick(5); line > 0; --line) {
      text += refs[static_cast<std::size_t>(pick(static_cast<int>(refs.size())))] +
              " %t% %desc% %file% %date% " +
              refs[static_cast<std::size_t>(pick(static_cast<int>(refs.size())))] +
              (pick(2) == 0 ? "\n" : "\r\n");
    }
    if (!text.empty() && text.compare(0, 6, "<html>") == 0) text += "</body></html>";
    dir.Write("src/" + ToNativePath(obj.Filename), text);
  }
}

// Each seed gets its own directory and site, and the trace names the seed so that a failing site
// can be built again. The server is declared last and so is destroyed before the site and
// directory it uses.
TEST(RenderOnRequest, PagesOfRandomSitesAreWhatGenerateWrites) {
  int pages = 0;
  for (unsigned seed = 1; seed <= 25; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    TempDir dir;
    TestSite site;
    BuildRandomSite(site, dir, seed);
    GenerateAllCmd(site.state);
    ServedSite server(site.state);
    pages += ExpectServedAsGenerated(site.state, server);
  }
  // Guards against a run in which nearly all pages were skipped.
  EXPECT_GT(pages, 50);
}

}  // namespace
}  // namespace tessarin
