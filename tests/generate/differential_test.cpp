// The fast token engine against the straightforward reference, on randomised sites.
#include <gtest/gtest.h>

#include <map>
#include <random>

#include "generate/commands.h"
#include "generate/tokenengine.h"
#include "platform/paths.h"
#include "referencereplacer.h"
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
};

// Generates the whole random site of `seed` in `dir`, emptied first, and collects what
// the command left: every file, the messages, the progress texts and the stamps.
Outcome GenerateRandomSite(const TempDir& dir, unsigned seed, bool fast) {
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
  if (fast) {
    GenerateAllCmd(state, [](AppState& s, GatheredTokens tokens) {
      return std::make_unique<TokenEngine>(s, std::move(tokens), kSmallLimit);
    });
  } else {
    GenerateAllCmd(state, [](AppState& s, GatheredTokens tokens) {
      return std::make_unique<ReferenceReplacer>(s, std::move(tokens), kSmallLimit);
    });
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
  return outcome;
}

TEST(TokenEngineDifferential, GenerateAllWritesTheSameFilesAsTheReference) {
  TempDir dir;
  int generatedFiles = 0;
  for (unsigned seed = 1; seed <= 80; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    const Outcome fast = GenerateRandomSite(dir, seed, true);
    const Outcome slow = GenerateRandomSite(dir, seed, false);
    EXPECT_EQ(fast.files, slow.files);
    EXPECT_EQ(fast.messages, slow.messages);
    EXPECT_EQ(fast.progress, slow.progress);
    EXPECT_EQ(fast.generated, slow.generated);
    for (const auto& [name, content] : fast.files) generatedFiles += name.ends_with(".htm") ? 1 : 0;
  }
  EXPECT_GT(generatedFiles, 100);
}

}  // namespace
}  // namespace tessarin
