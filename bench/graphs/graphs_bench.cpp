// Generation (Generate Object on the top page) and the plan of Install Object (what
// `install --dry-run` prints) on three link graphs built here:
//   complete: 30 pages, each a child of every other one;
//   diamond:  22 levels of two pages, each a child of both pages of the level above
//             (2^22 paths from the top to the bottom);
//   chain:    100,000 images, each the only child of the one before;
//   page chain: 20,000 pages, each the only child of the one before;
//   self-feeding: the complete graph again, but each page's reference text holds the page's
//             own token, so every path to a page grows the line (the page must fail, fast).
// Every other reference text is a link with a title that holds no token.
// Prints the median of several runs of each, in seconds.
// Usage: graphs_bench [--reps N] [--chain N] [--page-chain N]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "generate/commands.h"
#include "install/installcommands.h"
#include "model/appstate.h"
#include "model/siteops.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "services/consoleservices.h"

namespace {

using namespace tessarin;

struct Graph {
  std::string name;
  std::string top;  // the object both commands start from
  std::string bottom;
};

void AddTypes(AppState& state) {
  TypeObj& page = state.TypeTable.Append();
  page.Name = "Page";
  page.Extension = "tpl";
  page.GenerateExt = "htm";
  page.fInstall = true;
  TypeObj& image = state.TypeTable.Append();
  image.Name = "Image";
  image.Extension = "gif";
  image.fInstall = true;
}

WebObj& Add(AppState& state, const std::string& ref, const std::string& type, const std::string& file) {
  WebObj& obj = state.SiteObjects.AppendFresh();
  obj.RefName = ref;
  obj.ObjType = type;
  obj.Filename = file;
  obj.RefVal = "<a href=\"%url%\">" + file + "</a>";
  obj.CrDate = obj.Updated = state.Now() - 30;
  return obj;
}

void Link(AppState& state, const std::string& parent, const std::string& child) {
  GetObj(state, parent)->AddChild(child);
  GetObj(state, child)->AddParent(parent);
}

// Each page's source: a heading and one line naming each of its children's tokens.
void WriteSources(AppState& state, const std::string& dir) {
  for (int i = 1; i <= state.SiteObjects.NoOfObjects(); ++i) {
    const WebObj& obj = state.SiteObjects.Item(i);
    if (obj.ObjType != "Page") continue;
    std::string text = "<h1>" + obj.RefName + "</h1>\r\n<p>";
    for (const std::string& child : obj.Children()) text += child + " ";
    text += "</p>\r\n";
    std::ofstream(JoinNativePath(dir, obj.Filename), std::ios::binary) << text;
  }
}

Graph BuildComplete(AppState& state, bool selfFeeding) {
  const int pages = 30;
  for (int i = 0; i < pages; ++i) {
    const std::string ref = "K" + std::to_string(i) + "_";
    WebObj& page = Add(state, ref, "Page", "k" + std::to_string(i) + ".tpl");
    if (selfFeeding) page.RefVal = "<a href=\"%url%\">" + ref + "</a>";
  }
  for (int i = 0; i < pages; ++i) {
    for (int k = 0; k < pages; ++k) {
      if (i != k) Link(state, "K" + std::to_string(i) + "_", "K" + std::to_string(k) + "_");
    }
  }
  return {selfFeeding ? "self-feeding complete graph" : "complete graph of 30 pages", "K0_", "K29_"};
}

Graph BuildDiamond(AppState& state) {
  const int levels = 22;
  const auto name = [](char side, int level) { return std::string(1, side) + std::to_string(level) + "_"; };
  Add(state, "TOP_", "Page", "top.tpl");
  for (int level = 1; level <= levels; ++level) {
    for (const char side : {'L', 'R'})
      Add(state, name(side, level), "Page", std::string(1, side) + std::to_string(level) + ".tpl");
  }
  for (int level = 1; level <= levels; ++level) {
    for (const char side : {'L', 'R'}) {
      if (level == 1) {
        Link(state, "TOP_", name(side, level));
      } else {
        Link(state, name('L', level - 1), name(side, level));
        Link(state, name('R', level - 1), name(side, level));
      }
    }
  }
  return {"diamond of 22 levels", "TOP_", name('L', levels)};
}

Graph BuildChain(AppState& state, int length, bool pages) {
  for (int i = 0; i < length; ++i) {
    const std::string stem = "c" + std::to_string(i);
    Add(state, "C" + std::to_string(i) + "_", pages ? "Page" : "Image", stem + (pages ? ".tpl" : ".gif"));
  }
  for (int i = 1; i < length; ++i)
    Link(state, "C" + std::to_string(i - 1) + "_", "C" + std::to_string(i) + "_");
  return {"chain of " + std::to_string(length) + (pages ? " pages" : " images"), "C0_",
          "C" + std::to_string(length - 1) + "_"};
}

void MakeAllDue(AppState& state) {
  for (int i = 1; i <= state.SiteObjects.NoOfObjects(); ++i) {
    WebObj& obj = state.SiteObjects.Item(i);
    obj.Generated = NeverDate();
    obj.Uploaded = NeverDate();
  }
}

double Seconds(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// The failure messages of pages expected to fail are counted, not shown.
void Run(const std::string& dir, int reps, const std::function<Graph(AppState&)>& build, bool quiet = false) {
  std::FILE* messages = quiet ? std::fopen("/dev/null", "w") : stderr;
  ConsoleServices ui(messages, nullptr);
  FixedClock clock(MakeDateTime(2026, 12, 20, 10, 30, 0));
  AppState state(ui, clock);
  AddTypes(state);
  state.SiteObjects.Init();
  state.SiteOptions.SrcDir = dir + "/src";
  state.SiteOptions.TargetDir = dir + "/dst";
  state.SiteOptions.BaseUrl = "http://example.org/";
  state.ProgramOptions.fGenerateChildren = true;
  state.ProgramOptions.fAutoGenerate = true;
  state.ProgramOptions.fChildrenAsTokens = false;
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir + "/src");
  std::filesystem::create_directories(dir + "/dst");
  const Graph graph = build(state);
  WriteSources(state, state.SiteOptions.SrcDir);

  std::vector<double> generate;
  std::vector<double> plan;
  std::size_t transfers = 0;
  std::size_t failed = 0;
  for (int r = 0; r < reps; ++r) {
    MakeAllDue(state);
    plan.push_back(Seconds([&] { transfers = PlanInstallObject(state, {graph.bottom}).size(); }));
    generate.push_back(Seconds([&] { GenerateObjectCmd(state, {graph.top}); }));
  }
  for (int i = 1; i <= state.SiteObjects.NoOfObjects(); ++i) {
    const WebObj& obj = state.SiteObjects.Item(i);
    if (obj.ObjType == "Page" && obj.Generated == NeverDate()) ++failed;
  }
  std::printf(
      "%-28s generate %s: %.4f s (%zu pages failed)   install --dry-run %s: %.4f s (%zu transfers)"
      "   median of %d\n",
      graph.name.c_str(), graph.top.c_str(), Median(generate), failed, graph.bottom.c_str(), Median(plan),
      transfers, reps);
  if (quiet) std::fclose(messages);
}

}  // namespace

int main(int argc, char** argv) {
  int reps = 5;
  int chain = 100000;
  int pageChain = 20000;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--reps") == 0) reps = std::atoi(argv[i + 1]);
    if (std::strcmp(argv[i], "--chain") == 0) chain = std::atoi(argv[i + 1]);
    if (std::strcmp(argv[i], "--page-chain") == 0) pageChain = std::atoi(argv[i + 1]);
  }
  const char* tmp = std::getenv("TMPDIR");
  const std::string dir = std::string(tmp != nullptr ? tmp : "/tmp") + "/tessarin-graphs-bench";
  Run(dir, reps, [](AppState& state) { return BuildComplete(state, false); });
  Run(dir, reps, BuildDiamond);
  Run(dir, reps, [chain](AppState& state) { return BuildChain(state, chain, false); });
  Run(dir, reps, [pageChain](AppState& state) { return BuildChain(state, pageChain, true); });
  Run(
      dir, reps, [](AppState& state) { return BuildComplete(state, true); }, true);
  std::filesystem::remove_all(dir);
  return 0;
}
