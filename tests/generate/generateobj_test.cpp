#include "generate/generateobj.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "generate/tokens.h"
#include "support/tempdir.h"
#include "support/testsite.h"

namespace tessarin {
namespace {

using testing_support::TempDir;
using testing_support::TestSite;

TEST(GeneratedPath, MapsTheExtensionAtTheEndInAnyCase) {
  TypeObj type;
  type.Extension = "tpl";
  type.GenerateExt = "htm";
  const std::pair<const char*, const char*> cases[] = {
      {"/s/PAGE.TPL", "/s/PAGE.htm"},
      {"/s/page.tpl", "/s/page.htm"},
      {"/s/x.tpl/page.Tpl", "/s/x.tpl/page.htm"},
      {"/s/tplnews.tpl", "/s/tplnews.htm"},
      {"/s/page.gif", "/s/page.gif"},
  };
  for (const auto& [source, generated] : cases) EXPECT_EQ(GeneratedPath(source, type), generated);
}

struct GenerateObjTest : ::testing::Test {
  GenerateObjTest() {
    site.state.SiteOptions.SrcDir = dir.Path();
    site.AddType("Page", "tpl", "htm");
    site.AddType("Same", "txt", "txt");
    site.AddType("Img", "gif");
    site.AddType("Upper", "tpl", "TPL");
  }

  // A due object of the type, with its source file written.
  WebObj& Due(const std::string& ref, const std::string& filename, const std::string& type) {
    WebObj& obj = site.Add(ref, filename, type);
    obj.Updated = AddDays(site.clock.Now(), -1);
    obj.Generated = NeverDate();
    dir.Write(filename, "body\n");
    return obj;
  }

  void Generate(WebObj& obj) {
    TokenEngine engine(site.state);
    GenerateObj(site.state, obj, engine);
  }

  std::vector<std::string> Progress() const { return site.ui.ProgressTexts(); }

  TempDir dir;
  TestSite site;
};

TEST_F(GenerateObjTest, APageIsGeneratedBesideItsSourceAndStamped) {
  WebObj& page = Due("p_ref", "PAGE.TPL", "Page");
  Generate(page);
  EXPECT_EQ(TempDir::Read(dir.Path("PAGE.htm")), "body\r\n");
  EXPECT_EQ(page.Generated, site.clock.Now());
  EXPECT_EQ(Progress(), std::vector<std::string>{"Generating PAGE.TPL"});
}

TEST_F(GenerateObjTest, WithoutAGeneratedFileOnlyTheStampMoves) {
  const std::pair<const char*, const char*> cases[] = {{"Same", "f.txt"}, {"Img", "f.gif"}};
  for (const auto& [type, filename] : cases) {
    SCOPED_TRACE(type);
    TempDir own;
    site.state.SiteOptions.SrcDir = own.Path();
    site.ui.Clear();
    WebObj& obj = site.Add(std::string(type) + "_ref", filename, type);
    obj.Updated = site.clock.Now();
    own.Write(filename, "body\n");
    Generate(obj);
    EXPECT_EQ(obj.Generated, site.clock.Now());
    EXPECT_TRUE(Progress().empty());
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(own.Path()), {}), 1);
    EXPECT_EQ(TempDir::Read(own.Path(filename)), "body\n");
  }
}

TEST_F(GenerateObjTest, AnObjectThatIsUpToDateIsLeftAlone) {
  WebObj& page = Due("p_ref", "p.tpl", "Page");
  page.Generated = site.clock.Now();
  const DateTime before = page.Generated;
  Generate(page);
  EXPECT_EQ(page.Generated, before);
  EXPECT_FALSE(dir.Exists("p.htm"));
}

TEST_F(GenerateObjTest, ChildrenComeFirstWhenTheOptionSaysSo) {
  for (const bool children : {true, false}) {
    SCOPED_TRACE(children);
    site.state.SiteObjects.Init();
    site.ui.Clear();
    site.state.ProgramOptions.fGenerateChildren = children;
    WebObj& top = Due("top", "top.tpl", "Page");
    Due("a", "a.tpl", "Page");
    Due("b", "b.tpl", "Page");
    Due("c", "c.tpl", "Page");
    site.Link("top", "a");
    site.Link("top", "b");
    site.Link("a", "c");
    site.Link("b", "c");
    site.Link("c", "top");  // a loop back to the top ends the walk
    Generate(top);
    const std::vector<std::string> expected =
        children ? std::vector<std::string>{"Generating c.tpl", "Generating a.tpl", "Generating b.tpl",
                                            "Generating top.tpl"}
                 : std::vector<std::string>{"Generating top.tpl"};
    EXPECT_EQ(Progress(), expected);
  }
}

TEST_F(GenerateObjTest, AGeneratedPathNamingTheSourceFileGeneratesNothing) {
  WebObj& page = Due("p_ref", "p.tpl", "Upper");
  std::filesystem::create_symlink(dir.Path("p.tpl"), dir.Path("p.TPL"));
  Generate(page);
  EXPECT_EQ(TempDir::Read(dir.Path("p.tpl")), "body\n");
  EXPECT_EQ(page.Generated, site.clock.Now());
  EXPECT_TRUE(Progress().empty());
}

TEST_F(GenerateObjTest, GeneratorsThatCannotRunAreReportedAndStillStamped) {
  const std::string longName = "/" + std::string(5000, 'g');
  const std::string generated = dir.Path("p.htm");
  struct Case {
    std::string generator;
    std::string message;
  };
  const Case cases[] = {
      {"none", generated + ": no Generator defined"},
      {dir.Path("missing-gen"), generated + ": Generator " + dir.Path("missing-gen") + "does not exist"},
      {dir.Path(), generated + ": Generator " + dir.Path() + "does not exist"},
      {longName, generated + ": Generator " + longName + "does not exist"},
  };
  for (const Case& c : cases) {
    site.state.SiteObjects.Init();
    site.ui.Clear();
    site.state.TypeTable.Item(1).Generator = c.generator;
    WebObj& page = Due("p_ref", "p.tpl", "Page");
    Generate(page);
    ASSERT_EQ(site.ui.Messages().size(), 1u);
    EXPECT_EQ(site.ui.Messages()[0].text, c.message);
    EXPECT_EQ(site.ui.Messages()[0].style, MsgStyle::Exclamation);
    EXPECT_EQ(page.Generated, site.clock.Now());
    EXPECT_FALSE(dir.Exists("p.htm"));
  }
}

TEST_F(GenerateObjTest, AGeneratorGetsTheSourcePathAsOneArgument) {
  const std::string generator =
      dir.Write("tools/gen", "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > \"${1%.tpl}.htm\"\n");
  chmod(generator.c_str(), 0755);
  site.state.TypeTable.Item(1).Generator = generator;
  const std::string filename = "a b; touch pwned $(touch pwned2).tpl";
  WebObj& page = Due("p_ref", filename, "Page");
  Generate(page);
  EXPECT_EQ(TempDir::Read(dir.Path("a b; touch pwned $(touch pwned2).htm")), "1|" + dir.Path(filename));
  EXPECT_FALSE(dir.Exists("pwned"));
  EXPECT_FALSE(std::filesystem::exists("pwned2"));
  EXPECT_TRUE(site.ui.Messages().empty());
  EXPECT_EQ(page.Generated, site.clock.Now());
}

}  // namespace
}  // namespace tessarin
