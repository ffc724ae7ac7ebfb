// The fast token engine against the straightforward reference, on randomised sites.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <random>

#include "generate/commands.h"
#include "generate/renderpage.h"
#include "generate/tokenengine.h"
#include "platform/atomicfile.h"
#include "platform/paths.h"
#include "referencereplacer.h"
#include "store/sitefile.h"
#include "support/tempdir.h"
#include "support/testsite.h"

namespace tessarin {
namespace {

using testing_support::TempDir;
using testing_support::TestSite;

constexpr std::size_t kSmallLimit = 3000;

class RandomSite {
 public:
  RandomSite(TestSite& site, unsigned seed) : site_(site), random_(seed) {}

  // Objects with short, clashing names (names inside other names, the same name twice),
  // reference texts full of tokens and fields, include texts holding tokens, children
  // reached along several paths, loops, missing links and dates around now.
  void Build(bool withIncludeTable) {
    AppState& state = site_.state;
    site_.AddType("Page", "tpl", "htm");
    site_.AddType("Inc", "inc").fInclude = true;
    site_.AddType("Img", "gif");
    const char* types[] = {"Page", "Page", "Inc", "Img", "Missing"};
    const int count = 3 + Pick(12);
    for (int i = 0; i < count; ++i) {
      const std::string type = types[Pick(5)];
      const std::string dir = Pick(3) == 0 ? "sub\\" : "";
      const std::string ext = type == "Page" ? ".tpl" : type == "Inc" ? ".inc" : ".gif";
      WebObj& obj = site_.Add(NewName(), Pick(6) == 0 ? "" : dir + "f" + std::to_string(i) + ext, type);
      obj.Name = "desc" + std::to_string(i);
      obj.CrDate = Day();
      obj.Updated = Day();
      obj.Generated = NeverDate();
    }
    for (int i = 1; i <= state.SiteObjects.NoOfObjects(); ++i) {
      WebObj& obj = state.SiteObjects.Item(i);
      obj.RefVal = Pick(4) == 0 ? "" : Text(3, true);
      const int links = Pick(4);
      for (int k = 0; k < links; ++k) {
        const std::string child = Pick(8) == 0 ? "ghost" : AnyName();
        site_.Link(obj.RefName, child);
      }
      if (Pick(3) == 0) obj.AddAttrib("t", Text(1, false));
    }
    SiteSettings& options = state.SiteOptions;
    options.BaseUrl = "http://b/";
    options.NewDays = Pick(4);
    options.UpdatedDays = Pick(4);
    options.NewToken = Pick(4) == 0 ? "" : AnyName();
    options.UpdatedToken = Pick(4) == 0 ? "" : AnyName();
    state.ProgramOptions.fChildrenAsTokens = Pick(2) == 0;
    state.ProgramOptions.fGenerateChildren = Pick(3) != 0;
    if (withIncludeTable) {
      tokens.NewMarkerText = Text(2, true);
      tokens.UpdatedMarkerText = Text(2, true);
      for (int i = 1; i <= state.SiteObjects.NoOfObjects(); ++i) {
        const WebObj& obj = state.SiteObjects.Item(i);
        // Some include objects are left out of the table, as after a failed gathering.
        if (obj.ObjType != "Inc" || Pick(4) == 0) continue;
        tokens.IncludeRefs.push_back(obj.RefName);
        tokens.IncludeTexts.push_back(Text(2, true) + "\r\n" + Text(2, true) + "\r\n");
      }
    }
  }

  // A text of a few pieces: plain bytes, tokens, fields.
  std::string Text(int pieces, bool fields) {
    static const char* const kFields[] = {"%url%",  "%new%", "%updated%", "%desc%",
                                          "%file%", "%t%",   "%Url%",     "%date%"};
    std::string text;
    const int n = 1 + Pick(pieces * 2);
    for (int k = 0; k < n; ++k) {
      const int what = Pick(10);
      if (what < 4) {
        text += AnyName();
      } else if (what < 6 && fields) {
        text += kFields[Pick(8)];
      } else {
        const int length = Pick(4);
        for (int c = 0; c < length; ++c) text += "abxy -<>"[Pick(8)];
      }
    }
    return text;
  }

  int Pick(int n) { return static_cast<int>(random_() % static_cast<unsigned>(n)); }

  // The gathered texts that Build(true) made up.
  GatheredTokens tokens;

 private:
  std::string NewName() {
    const int how = Pick(6);
    std::string name;
    if (how == 0 && !names_.empty()) {
      name = AnyName();  // the same name twice
    } else if (how <= 2 && !names_.empty()) {
      name = AnyName() + "ab"[Pick(2)];  // a name holding another one
    } else {
      const int length = 1 + Pick(3);
      for (int c = 0; c < length; ++c) name += "abxy"[Pick(4)];
    }
    names_.push_back(name);
    return name;
  }

  std::string AnyName() {
    return names_.empty() ? "a" : names_[static_cast<std::size_t>(Pick(static_cast<int>(names_.size())))];
  }

  DateTime Day() { return AddDays(site_.clock.Now(), -Pick(8)); }

  TestSite& site_;
  std::mt19937 random_;
  std::vector<std::string> names_;
};

TEST(TokenEngineDifferential, EveryLineMatchesTheReferenceByteForByte) {
  int compared = 0;
  int failedLines = 0;
  for (unsigned seed = 1; seed <= 600; ++seed) {
    TestSite site;
    RandomSite random(site, seed);
    random.Build(true);
    AppState& state = site.state;
    TokenEngine engine(state, random.tokens, kSmallLimit);
    ReferenceReplacer reference(state, random.tokens, kSmallLimit);
    for (int p = 1; p <= state.SiteObjects.NoOfObjects(); ++p) {
      WebObj& page = state.SiteObjects.Item(p);
      const std::string fileDir = random.Pick(2) == 0 ? "" : "sub";
      engine.BeginPage(page, fileDir);
      reference.BeginPage(page, fileDir);
      for (int l = 0; l < 6; ++l) {
        const std::string line = random.Text(6, true);
        std::string fast = line;
        std::string slow = line;
        const bool fastOk = engine.ReplaceTokens(fast);
        const bool slowOk = reference.ReplaceTokens(slow);
        ASSERT_EQ(fastOk, slowOk) << "seed " << seed << " page " << page.RefName << " line " << line;
        if (slowOk) {
          ASSERT_EQ(fast, slow) << "seed " << seed << " page " << page.RefName << " line " << line;
        } else {
          ++failedLines;
        }
        ++compared;
      }
    }
  }
  // The random sites must reach both outcomes often enough to mean something.
  EXPECT_GT(compared, 10000);
  EXPECT_GT(failedLines, 0);
  EXPECT_LT(failedLines, compared / 4);
}

struct Outcome {
  std::map<std::string, std::string> files;
  std::vector<std::string> messages;
  std::vector<std::string> progress;
  std::vector<DateTime> generated;
  std::string siteText;
};

enum class Replacer { Engine, Reference };

// How a random site is run: which replacer, how many pages are flushed and put in place
// together, and whether pages feed each other: a second page type reads what the first one
// generated, a generator program writes files that pages then read, and two pages write
// one file.
struct RunShape {
  Replacer replacer = Replacer::Engine;
  std::size_t pagesPerBatch = 1;
  bool chained = false;
  int cancelAtEvent = 0;
};

// Pages whose sources are other steps' outputs, placed after the objects they read: by
// their names, or through a link that names another page's generated file.
void AddChainedPages(TestSite& site, RandomSite& random, const TempDir& dir) {
  AppState& state = site.state;
  site.AddType("Chain", "htm", "html");
  const std::string program = dir.Write("gen.sh", "#!/bin/sh\ncat \"$1\" \"$1\" > \"${1%.g}.htm\"\n");
  chmod(program.c_str(), 0755);
  site.AddType("Gen", "g", "htm").Generator = program;
  const int count = state.SiteObjects.NoOfObjects();
  for (int i = 1; i <= count; ++i) {
    const WebObj& obj = state.SiteObjects.Item(i);
    if (obj.ObjType != "Page" || obj.Filename.empty()) continue;
    const std::string stem = obj.Filename.substr(0, obj.Filename.size() - 4);
    const std::string ref = "chain" + std::to_string(i);
    switch (random.Pick(5)) {
      case 0:
        site.Add(ref, stem + ".htm", "Chain").RefVal = random.Text(2, true);
        break;
      case 1:  // a generator's output read by a page after it
        site.Add(ref + "g", stem + "x.g", "Gen");
        site.Add(ref, stem + "x.htm", "Chain").RefVal = random.Text(2, true);
        break;
      case 2:  // a second page writing the first one's generated file
        site.Add(ref, obj.Filename, "Page").RefVal = random.Text(2, true);
        break;
      case 3: {  // a page whose source is a link to the first one's generated file
        const std::filesystem::path link = dir.Path(ToNativePath(stem + "l.tpl"));
        std::filesystem::create_directories(link.parent_path());
        std::filesystem::create_symlink(dir.Path(ToNativePath(stem + ".htm")), link);
        site.Add(ref, stem + "l.tpl", "Page").RefVal = random.Text(2, true);
        break;
      }
      default:
        break;
    }
  }
  for (int i = count + 1; i <= state.SiteObjects.NoOfObjects(); ++i) {
    WebObj& obj = state.SiteObjects.Item(i);
    obj.CrDate = obj.Updated = site.clock.Now();
    obj.Generated = NeverDate();
    if (obj.ObjType == "Gen") dir.Write(ToNativePath(obj.Filename), random.Text(4, true) + "\r\n");
  }
}

// Generates the whole random site of `seed` in `dir`, emptied first, and collects what
// the command left: every file, the messages, the progress texts, the stamps and the site
// file's text.
Outcome GenerateRandomSite(const TempDir& dir, unsigned seed, const RunShape& shape) {
  for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
    std::filesystem::remove_all(entry);
  TestSite site;
  RandomSite random(site, seed);
  random.Build(false);
  AppState& state = site.state;
  state.SiteOptions.SrcDir = dir.Path();
  static const char* const kLineEnds[] = {"\r\n", "\n", "\r"};
  for (int i = 1; i <= state.SiteObjects.NoOfObjects(); ++i) {
    const WebObj& obj = state.SiteObjects.Item(i);
    // Some files are missing, so gathering and page generation report failures too.
    if (obj.Filename.empty() || random.Pick(8) == 0) continue;
    std::string content;
    for (int l = 0, n = random.Pick(5); l < n; ++l)
      content += random.Text(5, true) + kLineEnds[random.Pick(3)];
    if (random.Pick(3) == 0) content += random.Text(2, true);
    dir.Write(ToNativePath(obj.Filename), content);
  }
  if (shape.chained) AddChainedPages(site, random, dir);
  if (shape.cancelAtEvent > 0) site.ui.CancelAtEvent(shape.cancelAtEvent);
  if (shape.replacer == Replacer::Engine) {
    GenerateAllCmd(
        state,
        [](AppState& s, GatheredTokens tokens) {
          return std::make_unique<TokenEngine>(s, std::move(tokens), kSmallLimit);
        },
        shape.pagesPerBatch);
  } else {
    GenerateAllCmd(
        state,
        [](AppState& s, GatheredTokens tokens) {
          return std::make_unique<ReferenceReplacer>(s, std::move(tokens), kSmallLimit);
        },
        shape.pagesPerBatch);
  }
  Outcome outcome;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.Path())) {
    if (!entry.is_regular_file()) continue;
    const std::string relative = entry.path().string().substr(dir.Path().size() + 1);
    outcome.files[relative] = TempDir::Read(dir.Path(relative));
  }
  outcome.messages = site.ui.MessageTexts();
  outcome.progress = site.ui.ProgressTexts();
  for (int i = 1; i <= state.SiteObjects.NoOfObjects(); ++i)
    outcome.generated.push_back(state.SiteObjects.Item(i).Generated);
  outcome.siteText = SiteText(state);
  return outcome;
}

void ExpectSameOutcome(const Outcome& a, const Outcome& b) {
  EXPECT_EQ(a.files, b.files);
  EXPECT_EQ(a.messages, b.messages);
  EXPECT_EQ(a.progress, b.progress);
  EXPECT_EQ(a.generated, b.generated);
  EXPECT_EQ(a.siteText, b.siteText);
}

TEST(TokenEngineDifferential, GenerateAllWritesTheSameFilesAsTheReference) {
  TempDir dir;
  int generatedFiles = 0;
  for (unsigned seed = 1; seed <= 80; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    // The engine in batches of pages against the reference one page at a time.
    const Outcome fast = GenerateRandomSite(dir, seed, {Replacer::Engine, kPagesPerBatch});
    const Outcome slow = GenerateRandomSite(dir, seed, {Replacer::Reference, 1});
    ExpectSameOutcome(fast, slow);
    for (const auto& [name, content] : fast.files) generatedFiles += name.ends_with(".htm") ? 1 : 0;
  }
  EXPECT_GT(generatedFiles, 100);
}

TEST(BatchedGeneration, BatchesLeaveTheSameFilesMessagesAndSiteFileAsOnePageAtATime) {
  TempDir dir;
  int chainedFiles = 0;
  int linkedFiles = 0;
  for (unsigned seed = 1; seed <= 60; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    const Outcome single = GenerateRandomSite(dir, seed, {Replacer::Engine, 1, true});
    for (const std::size_t pages : {std::size_t{3}, kPagesPerBatch}) {
      SCOPED_TRACE("batches of " + std::to_string(pages));
      ExpectSameOutcome(GenerateRandomSite(dir, seed, {Replacer::Engine, pages, true}), single);
    }
    for (const auto& [name, content] : single.files) {
      chainedFiles += name.ends_with(".html") ? 1 : 0;
      linkedFiles += name.ends_with("l.htm") ? 1 : 0;
    }
  }
  // Pages that read other steps' outputs must have been made often enough to mean something.
  EXPECT_GT(chainedFiles, 20);
  EXPECT_GT(linkedFiles, 10);
}

TEST(BatchedGeneration, CancelLeavesNoPageOfALaterStepAndNoTemporary) {
  TempDir dir;
  int cancelled = 0;
  for (unsigned seed = 1; seed <= 30; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    for (const int event : {1, 2, 4}) {
      const Outcome single = GenerateRandomSite(dir, seed, {Replacer::Engine, 1, true, event});
      const Outcome multi = GenerateRandomSite(dir, seed, {Replacer::Engine, kPagesPerBatch, true, event});
      ExpectSameOutcome(multi, single);
      for (const auto& [name, content] : multi.files) {
        EXPECT_FALSE(name.find(kAtomicTempPrefix) != std::string::npos) << name;
      }
      cancelled +=
          single.generated != GenerateRandomSite(dir, seed, {Replacer::Engine, 1, true}).generated ? 1 : 0;
    }
  }
  // Cancel must often have left objects of later steps ungenerated.
  EXPECT_GT(cancelled, 30);
}

// Generating the top of a long chain of pages, each the only child of the one before, makes
// every page, and each as the reference makes it: the tokens of a page's child, of its parent
// and, on the top page, of the bottom of the chain.
TEST(DeepChain, GeneratingTheTopMakesEveryPageAsTheReference) {
  constexpr int kPages = 3000;
  TempDir dir;
  TestSite site;
  AppState& state = site.state;
  state.SiteOptions.SrcDir = dir.Path();
  state.SiteOptions.BaseUrl = "http://example.org/";
  state.ProgramOptions.fGenerateChildren = true;
  site.AddType("Page", "tpl", "htm");
  const auto ref = [](int i) { return "C" + std::to_string(i) + "_"; };
  for (int i = 0; i < kPages; ++i) {
    WebObj& page = site.Add(ref(i), "c" + std::to_string(i) + ".tpl", "Page");
    page.RefVal = "<a href=\"%url%\">" + page.Filename + "</a>";
    page.CrDate = page.Updated = AddDays(site.clock.Now(), -30);
    page.Generated = NeverDate();
    if (i > 0) site.Link(ref(i - 1), ref(i));
  }
  for (int i = 0; i < kPages; ++i) {
    std::string source = "<h1>" + ref(i) + "</h1>\n" + (i + 1 < kPages ? ref(i + 1) : "") +
                         " up: " + (i > 0 ? ref(i - 1) : "") + "\n";
    if (i == 0) source += "bottom: " + ref(kPages - 1) + "\n";
    dir.Write("c" + std::to_string(i) + ".tpl", source);
  }

  GenerateObjectCmd(state, {ref(0)});
  EXPECT_TRUE(site.ui.MessageTexts().empty());
  for (int i = 0; i < kPages; ++i) ASSERT_EQ(site.Obj(ref(i)).Generated, site.clock.Now()) << ref(i);
  ReferenceReplacer reference(state, GatherTokens(state));
  for (const int i : {0, 1, kPages / 2, kPages - 2, kPages - 1}) {
    SCOPED_TRACE(ref(i));
    const RenderedPage expected = RenderPage(state, site.Obj(ref(i)), reference);
    ASSERT_TRUE(expected.Ok());
    EXPECT_EQ(TempDir::Read(expected.generatedPath), expected.bytes);
    EXPECT_NE(expected.bytes.find("href="), std::string::npos);
  }
}

}  // namespace
}  // namespace tessarin
