#include "install/copyahead.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "install/installcommands.h"
#include "install/installsite.h"
#include "support/tempdir.h"
#include "support/treefiles.h"

namespace tessarin {
namespace {

using testing_support::InstallTest;
using testing_support::ListTree;
using testing_support::ReadFile;
using testing_support::TempDir;
using testing_support::TestSite;
using testing_support::WriteFile;

TEST(CopyAhead, CopiesAreMadeAheadAndPutInPlaceAtTheirTurnOrLeftToIt) {
  TempDir dir;
  std::filesystem::create_directories(dir.Path("dst/sub"));
  std::vector<std::string> froms;
  std::vector<std::string> names;
  for (int i = 0; i < 40; ++i) {
    froms.push_back(dir.Path("src" + std::to_string(i)));
    names.push_back("sub/f" + std::to_string(i));
    WriteFile(froms.back(), "bytes " + std::to_string(i));
  }
  // Left to their turn: a source reached through a link, a directory that is not there.
  std::filesystem::remove(froms[5]);
  ASSERT_EQ(symlink(froms[0].c_str(), froms[5].c_str()), 0);
  names[6] = "missing/f6";
  // Made only once step 30 is reached: its source changes just before.
  std::vector<EarlyCopy> copies;
  for (std::size_t i = 0; i < froms.size(); ++i)
    copies.push_back({i, i == 30 ? 30U : 0U, &froms[i], &names[i]});

  CopyAhead ahead(dir.Path("dst"), copies);
  BeneathCopier copier(dir.Path("dst"));
  for (std::size_t i = 0; i < froms.size(); ++i) {
    if (i == 30) WriteFile(froms[30], "changed before its turn");
    ahead.Reached(i);
    PreparedFile copy = ahead.Take(i);
    EXPECT_EQ(copy.Ok(), i != 5 && i != 6) << i;
    if (copy.Ok()) {
      EXPECT_TRUE(copier.Place(copy, names[i]));
    }
  }
  EXPECT_TRUE(copier.Finish());
  EXPECT_EQ(ReadFile(dir.Path("dst/sub/f0")), "bytes 0");
  EXPECT_EQ(ReadFile(dir.Path("dst/sub/f39")), "bytes 39");
  EXPECT_EQ(ReadFile(dir.Path("dst/sub/f30")), "changed before its turn");
  EXPECT_FALSE(std::filesystem::exists(dir.Path("dst/sub/f5")));
}

// An installation test's site set up outside a test of its own, so that a test can install
// two alike sites side by side.
class InstallSetup : public InstallTest {
 public:
  using InstallTest::AddDue;
  using InstallTest::dir;
  using InstallTest::Now;
  using InstallTest::Shown;
  using InstallTest::site;
  void TestBody() override {}
};

// What an installation left behind: the target's files with their bytes, every object's dates,
// and what the user was shown, with the test's own directory left out.
std::string Outcome(InstallSetup& setup, const std::string& target) {
  std::string outcome = ListTree(target);
  for (const auto& entry : std::filesystem::recursive_directory_iterator(target)) {
    if (entry.is_regular_file())
      outcome += std::filesystem::relative(entry.path(), target).string() + ": " +
                 ReadFile(entry.path().string()) + "\n";
  }
  for (int i = 1; i <= setup.site.state.SiteObjects.NoOfObjects(); ++i) {
    const WebObj& obj = setup.site.state.SiteObjects.Item(i);
    outcome += obj.RefName + " " + std::to_string(obj.Uploaded) + " " + std::to_string(obj.Generated) + "\n";
  }
  outcome += setup.Shown();
  const std::string own = setup.dir.Path();
  for (std::size_t at = outcome.find(own); at != std::string::npos; at = outcome.find(own, at))
    outcome.replace(at, own.size(), "<dir>");
  return outcome;
}

TEST(CopyAheadRules, ACopyWaitsForFoldersAndGenerationBeforeItAndASourceInTheTargetWaitsForItsTurn) {
  InstallSetup setup;
  TestSite& site = setup.site;
  site.state.SiteOptions.TargetDir = setup.dir.Path("src/www");
  site.state.ProgramOptions.fAutoGenerate = true;
  std::filesystem::create_directories(setup.dir.Path("src/www"));
  std::filesystem::create_directories(setup.dir.Path("src/f"));
  setup.AddDue("b", "b.gif", "Image");
  setup.AddDue("f", "f", "Folder");
  setup.AddDue("fi", "f\\i.gif", "Image");
  site.Link("f", "fi");
  setup.AddDue("inner", "www\\a.gif", "Image");
  WebObj& page = site.Add("page", "page.tpl", "Page");
  page.Updated = AddDays(setup.Now(), -1);
  page.Generated = AddDays(setup.Now(), -2);
  page.Uploaded = AddDays(setup.Now(), -3);
  setup.AddDue("c", "c.gif", "Image");

  const InstallPlan plan = MakeInstallAllPlan(site.state);
  std::string early;
  for (const EarlyCopy& copy : EarlyCopies(site.state, plan)) {
    early += *copy.relative + " at step " + std::to_string(copy.step) + " after " +
             std::to_string(copy.readyAfter) + "\n";
  }
  // Steps: b, yield, f, yield, fi, yield, inner, yield, generate page, page, yield, c, yield.
  EXPECT_EQ(early,
            "b.gif at step 0 after 0\nf/i.gif at step 4 after 3\npage.htm at step 9 after 9\n"
            "c.gif at step 11 after 9\n");
}

struct Scenario {
  const char* name;
  bool targetInSource;
  int cancelAtEvent;      // 0: never
  const char* atItsTurn;  // a file the copy at its turn must read as an earlier step left it
};

class CopyAheadInstall : public ::testing::TestWithParam<Scenario> {};

// A site of many copies with everything that must wait for its turn: folders made by the
// run, a page generated by it, a source that is a link to a file an earlier copy replaces, a
// source in the target directory that an earlier copy replaces, a source that is missing.
std::string InstallScenario(const Scenario& scenario, bool copyAhead) {
  InstallSetup setup;
  TestSite& site = setup.site;
  const std::string target = scenario.targetInSource ? setup.dir.Path("src/www") : setup.dir.Path("dst");
  site.state.SiteOptions.TargetDir = target;
  site.state.ProgramOptions.fAutoGenerate = true;
  std::filesystem::create_directories(target + "/www");

  // Many copies first, so that the second thread is ahead when the ones that must wait come.
  for (const std::string folder : {"f1", "f2"}) {
    setup.AddDue(folder, folder, "Folder");
    for (int i = 0; i < 12; ++i) {
      const std::string name = folder + "\\i" + std::to_string(i) + ".gif";
      WriteFile(setup.dir.Path("src/" + folder + "/i" + std::to_string(i) + ".gif"), name);
      setup.AddDue(folder + std::to_string(i), name, "Image");
      site.Link(folder, folder + std::to_string(i));
    }
  }
  for (int i = 0; i < 20; ++i) {
    WriteFile(setup.dir.Path("src/t" + std::to_string(i) + ".gif"), "top " + std::to_string(i));
    setup.AddDue("t" + std::to_string(i), "t" + std::to_string(i) + ".gif", "Image");
  }
  WriteFile(setup.dir.Path("src/x.gif"), "new x");
  WriteFile(target + "/x.gif", "old x");
  setup.AddDue("early", "x.gif", "Image");
  symlink((target + "/x.gif").c_str(), setup.dir.Path("src/linked.gif").c_str());
  setup.AddDue("linked", "linked.gif", "Image");
  WriteFile(setup.dir.Path("src/a.gif"), "new a");
  WriteFile(setup.dir.Path("src/www/a.gif"), "old a");
  setup.AddDue("a", "a.gif", "Image");
  setup.AddDue("inner", "www\\a.gif", "Image");
  setup.AddDue("missing", "missing.gif", "Image");
  WebObj& page = site.Add("page", "page.tpl", "Page");
  page.Updated = AddDays(setup.Now(), -1);
  page.Generated = AddDays(setup.Now(), -2);
  page.Uploaded = AddDays(setup.Now(), -3);
  WriteFile(setup.dir.Path("src/page.tpl"), "<h1>fresh</h1>\r\n");
  WriteFile(setup.dir.Path("src/page.htm"), "stale\r\n");
  if (scenario.cancelAtEvent > 0) site.ui.CancelAtEvent(scenario.cancelAtEvent);

  InstallAllCmd(site.state, copyAhead);
  return Outcome(setup, target);
}

TEST_P(CopyAheadInstall, EndsAsCopyingEachFileAtItsTurn) {
  const std::string atTurn = InstallScenario(GetParam(), false);
  if (GetParam().cancelAtEvent == 0) {
    EXPECT_NE(atTurn.find("\nlinked.gif: new x\n"), std::string::npos) << atTurn;
    EXPECT_NE(atTurn.find("\npage.htm: <h1>fresh</h1>"), std::string::npos) << atTurn;
  }
  EXPECT_NE(atTurn.find(GetParam().atItsTurn), std::string::npos) << atTurn;
  EXPECT_EQ(InstallScenario(GetParam(), true), atTurn);
}

INSTANTIATE_TEST_SUITE_P(Cases, CopyAheadInstall,
                         ::testing::Values(Scenario{"TargetBesideSource", false, 0, "\nwww/a.gif: old a\n"},
                                           Scenario{"TargetInSource", true, 0, "\nwww/a.gif: new a\n"},
                                           Scenario{"CancelledHalfway", false, 20, "\nf2/i5.gif\n"}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace tessarin
