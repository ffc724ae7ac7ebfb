/*
 * Checks when an object gets its generated file and its Generated stamp, and when one moves
 * without the other. The fixture joins a temporary source directory with a test site; Due adds an
 * object that needs generating and writes its source, Generate gathers the tokens and runs
 * GenerateObj, and the tests then read the directory, the stamp, the progress texts and the
 * messages. Objects, links and options have to be set before Generate, as the tokens are gathered
 * there. Tests that run several rounds on one site clear the user interface log between them,
 * since progress texts and messages pile up.
 */
#include "generate/generateobj.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>

#include "generate/tokens.h"
#include "support/tempdir.h"
#include "support/testsite.h"

namespace tessarin {
namespace {

using testing_support::TempDir;
using testing_support::TestSite;

// The extension is compared without regard to case and replaced just at the end: in
// /s/x.tpl/page.Tpl the folder keeps its .tpl, and in tplnews.tpl the leading letters stay. The
// new ending is written as GenerateExt spells it, so PAGE.TPL becomes PAGE.htm. A path with
// another extension comes back unchanged.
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

// The four types cover the ways a generated path can relate to its source: another extension, the
// same one, none, and one that differs just in case. Page is added first because tests below reach
// it as TypeTable.Item(1).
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
    // Generated lies before Updated, which makes the object due. Updated is a day old, so that a
    // stamp set to the clock's present time can be told from it.
    obj.Updated = AddDays(site.clock.Now(), -1);
    obj.Generated = NeverDate();
    dir.Write(filename, "body\n");
    return obj;
  }

  void Generate(WebObj& obj) {
    TokenEngine engine(site.state, GatherTokens(site.state));
    GenerateObj(site.state, obj, engine);
  }

  std::vector<std::string> Progress() const { return site.ui.ProgressTexts(); }

  TempDir dir;
  TestSite site;
};

TEST_F(GenerateObjTest, APageIsGeneratedBesideItsSourceAndStamped) {
  WebObj& page = Due("p_ref", "PAGE.TPL", "Page");
  Generate(page);
  // The source ends its line with a bare LF; generated lines end with CR LF.
  EXPECT_EQ(TempDir::Read(dir.Path("PAGE.htm")), "body\r\n");
  EXPECT_EQ(page.Generated, site.clock.Now());
  EXPECT_EQ(Progress(), std::vector<std::string>{"Generating PAGE.TPL"});
}

TEST_F(GenerateObjTest, WithoutAGeneratedFileOnlyTheStampMoves) {
  // For Same the generated path equals the source path, so writing would destroy the source; Img
  // has no generated extension and so nothing to write.
  const std::pair<const char*, const char*> cases[] = {{"Same", "f.txt"}, {"Img", "f.gif"}};
  for (const auto& [type, filename] : cases) {
    SCOPED_TRACE(type);
    // A directory for this case alone keeps the count below exact: one entry means that nothing
    // was put beside the source.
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
  // Due has just written the file, so its time could be later than the stamp. Setting it a day
  // earlier leaves neither the object nor its source newer than Generated.
  dir.SetModified("p.tpl", ToTimeT(AddDays(page.Generated, -1)));
  const DateTime before = page.Generated;
  Generate(page);
  EXPECT_EQ(page.Generated, before);
  EXPECT_FALSE(dir.Exists("p.htm"));
}

// The links form a diamond with a loop: top has a and b, both have c, and c leads back to top.
// Children go before their parent, giving c, a, b, top; when b is reached, c has already been
// generated and is not made again. Without the option the links are not followed.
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
  // Upper turns p.tpl into p.TPL, a different string. The link makes both names lead to one file,
  // as a file system that ignores case would, so comparing the paths as text would not be enough
  // to spare the source.
  std::filesystem::create_symlink(dir.Path("p.tpl"), dir.Path("p.TPL"));
  Generate(page);
  EXPECT_EQ(TempDir::Read(dir.Path("p.tpl")), "body\n");
  EXPECT_EQ(page.Generated, site.clock.Now());
  EXPECT_TRUE(Progress().empty());
}

TEST_F(GenerateObjTest, GeneratorsThatCannotRunAreReportedAndStillStamped) {
  // A name this long is beyond what Linux accepts as a path, so looking it up fails with another
  // error than a plain missing file; the message has to be the same.
  const std::string longName = "/" + std::string(5000, 'g');
  const std::string generated = dir.Path("p.htm");
  struct Case {
    std::string generator;
    std::string message;
  };
  // The name none gets a message of its own; a missing file, a directory and an overlong name
  // share the other one.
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
    // Asserted, because the next lines index the first message.
    ASSERT_EQ(site.ui.Messages().size(), 1u);
    EXPECT_EQ(site.ui.Messages()[0].text, c.message);
    EXPECT_EQ(site.ui.Messages()[0].style, MsgStyle::Exclamation);
    EXPECT_EQ(page.Generated, site.clock.Now());
    EXPECT_FALSE(dir.Exists("p.htm"));
  }
}

TEST_F(GenerateObjTest, AGeneratorGetsTheSourcePathAsOneArgument) {
  // The script writes the number of its arguments and the first of them to a file named after the
  // source, with .tpl cut off and .htm added. With one argument the file begins with 1|.
  const std::string generator =
      dir.Write("tools/gen", "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > \"${1%.tpl}.htm\"\n");
  // The script is started as a program, which needs the execute permission.
  chmod(generator.c_str(), 0755);
  site.state.TypeTable.Item(1).Generator = generator;
  // A shell would split this name at its blanks, end a command at the semicolon and run the part
  // in $( ). Handed over as one argument it stays whole.
  const std::string filename = "a b; touch pwned $(touch pwned2).tpl";
  WebObj& page = Due("p_ref", filename, "Page");
  Generate(page);
  EXPECT_EQ(TempDir::Read(dir.Path("a b; touch pwned $(touch pwned2).htm")), "1|" + dir.Path(filename));
  EXPECT_FALSE(dir.Exists("pwned"));
  // Looked up by its bare name, since a relative touch would create it in the working directory of
  // the test.
  EXPECT_FALSE(std::filesystem::exists("pwned2"));
  EXPECT_TRUE(site.ui.Messages().empty());
  EXPECT_EQ(page.Generated, site.clock.Now());
}

// Generated files are written only inside the source directory: a file name that leads
// out of it is refused, and a subfolder that is a link to elsewhere is not written through.
TEST_F(GenerateObjTest, NoGeneratedFileIsWrittenOutsideTheSourceDirectory) {
  // The source directory is a subfolder here, so that outside and elsewhere can be its neighbours
  // within the temporary directory.
  site.state.SiteOptions.SrcDir = dir.Path("site");
  dir.Write("site/keep.txt", "");
  dir.Write("outside/notes.tpl", "source outside\n");
  dir.Write("outside/notes.htm", "mine\n");
  dir.Write("elsewhere/page.tpl", "linked source\n");
  dir.Write("elsewhere/page.htm", "mine too\n");
  std::filesystem::create_directory_symlink(dir.Path("elsewhere"), dir.Path("site/linked"));
  // The two objects fail at different points: the first file name leads out by its text alone,
  // while linked\page.tpl looks like an inner path and it is the folder on disk that leads
  // elsewhere. Hence the two different messages below.
  WebObj& up = site.Add("up_ref", "..\\outside\\notes.tpl", "Page");
  WebObj& linked = site.Add("linked_ref", "linked\\page.tpl", "Page");
  for (WebObj* obj : {&up, &linked}) {
    obj->Updated = AddDays(site.clock.Now(), -1);
    obj->Generated = NeverDate();
    Generate(*obj);
    EXPECT_EQ(obj->Generated, NeverDate()) << obj->RefName;
  }
  EXPECT_EQ(TempDir::Read(dir.Path("outside/notes.htm")), "mine\n");
  EXPECT_EQ(TempDir::Read(dir.Path("elsewhere/page.htm")), "mine too\n");
  EXPECT_EQ(
      site.ui.MessageTexts(),
      (std::vector<std::string>{
          "up_ref: the file name ..\\outside\\notes.tpl leads outside the source directory. Not generated.",
          "An error occured trying to make " + dir.Path("site") + "/linked/page.htm. Check that " +
              dir.Path("site") + "/linked/page.tpl exists."}));
}

// The old generated file is replaced only by a complete new one; a page that could not be
// completely written is not stamped, so it stays due.
TEST_F(GenerateObjTest, APageThatCannotBeWrittenKeepsItsOldFileAndIsNotStamped) {
  // Added without Due, so that there is no source file to read.
  WebObj& missing = site.Add("missing_ref", "missing.tpl", "Page");
  missing.Updated = AddDays(site.clock.Now(), -1);
  missing.Generated = NeverDate();
  dir.Write("missing.htm", "old page\n");
  Generate(missing);
  EXPECT_EQ(TempDir::Read(dir.Path("missing.htm")), "old page\n");
  EXPECT_EQ(missing.Generated, NeverDate());

  // Files may grow to 64 KiB only: the disk is full, as far as this page can tell.
  WebObj& big = Due("big_ref", "big.tpl", "Page");
  // Written before the limit is lowered, since the limit would apply to this file too. At 256 KiB
  // it is four times the limit, so the generated file cannot be completed.
  dir.Write("big.tpl", std::string(256 * 1024, 'x') + "\n");
  dir.Write("big.htm", "old big page\n");
  struct rlimit saved {};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  // Going over the limit raises SIGXFSZ, which ends the process by default; with the signal
  // ignored, the write fails with an error instead.
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = saved;
  // The hard limit stays as it was, so the process may raise the soft one again afterwards.
  small.rlim_cur = 64 * 1024;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  Generate(big);
  // Restored before the checks, since limit and handler belong to the whole process and would
  // reach later tests.
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_EQ(TempDir::Read(dir.Path("big.htm")), "old big page\n");
  EXPECT_EQ(big.Generated, NeverDate());
  EXPECT_EQ(site.ui.MessageTexts().size(), 2u);
}

// Pages that are all children of each other: each is generated once, and every page's
// tokens of the others are replaced.
TEST_F(GenerateObjTest, EveryPageOfACompleteGraphIsGeneratedOnce) {
  // With thirty pages each linked to the other twenty-nine, the number of different paths is far
  // too large to walk, so a walk by path would not finish.
  const int count = 30;
  std::string line;
  // The underscore closes the name: without it, T1 would also match inside T10 to T19.
  for (int i = 0; i < count; ++i) line += "T" + std::to_string(i) + "_ ";
  for (int i = 0; i < count; ++i) {
    WebObj& page = Due("T" + std::to_string(i) + "_", "p" + std::to_string(i) + ".tpl", "Page");
    page.RefVal = "[" + std::to_string(i) + "]";
    dir.Write(page.Filename, line + "\n");
  }
  for (int i = 0; i < count; ++i) {
    for (int k = 0; k < count; ++k) {
      if (i != k) site.Link("T" + std::to_string(i) + "_", "T" + std::to_string(k) + "_");
    }
  }
  // Restricts the tokens to the page and its descendants. The links make that the whole set for
  // each page, so the lines come out alike, from [0] to [29], the page's own token included.
  site.state.ProgramOptions.fChildrenAsTokens = true;
  Generate(site.Obj("T0_"));
  EXPECT_EQ(Progress().size(), static_cast<std::size_t>(count));
  std::string expected;
  for (int i = 0; i < count; ++i) expected += "[" + std::to_string(i) + "] ";
  for (int i = 0; i < count; ++i)
    EXPECT_EQ(TempDir::Read(dir.Path("p" + std::to_string(i) + ".htm")), expected + "\r\n");
}

// A chain of children far deeper than the call stack could follow.
TEST_F(GenerateObjTest, AVeryLongChainOfChildrenIsGenerated) {
  // Img has no generated extension, so the objects need no files on disk and their stamps alone
  // show that the walk reached them. Checking n0 and n59999 covers both ends of the chain.
  const int depth = 60000;
  for (int i = 0; i < depth; ++i) {
    WebObj& obj = site.Add("n" + std::to_string(i), "n" + std::to_string(i) + ".gif", "Img");
    obj.Updated = AddDays(site.clock.Now(), -1);
    obj.Generated = NeverDate();
  }
  // Linked once every object is in: each link looks both names up.
  for (int i = 1; i < depth; ++i) site.Link("n" + std::to_string(i - 1), "n" + std::to_string(i));
  Generate(site.Obj("n0"));
  EXPECT_EQ(site.Obj("n0").Generated, site.clock.Now());
  EXPECT_EQ(site.Obj("n" + std::to_string(depth - 1)).Generated, site.clock.Now());
}

}  // namespace
}  // namespace tessarin
