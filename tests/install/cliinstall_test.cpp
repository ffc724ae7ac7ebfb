/*
 * Runs the install command through the command line against a target directory on disk, and checks
 * the status, both outputs, the target's tree and the saved site file. The fixture writes a small
 * program setup and a site file; its in-memory site serves only to produce that file. What one run
 * leaves for the next is therefore in the site file and the target, which is why many tests end
 * with a dry run to see what is still due. The later tests compare the target itself with the
 * site, and delete from it.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <regex>

#include "cli/cli.h"
#include "store/passwordstore.h"
#include "store/sitefile.h"
#include "support/bmp.h"
#include "support/clirun.h"
#include "support/tempdir.h"
#include "support/testsite.h"
#include "support/treefiles.h"

namespace tessarin::cli {
namespace {

using testing_support::BmpBytes;
using testing_support::ListTree;
using testing_support::ReadFile;
using testing_support::TempDir;
using testing_support::TestSite;
using testing_support::WriteFile;

// A saved site with a folder, a page in it whose generated file exists and an image, all
// generated and never installed; the batch command installs it by copying.
class CliInstall : public ::testing::Test {
 protected:
  // Sets up the program files first, then the site's objects, then the files to be installed, and
  // saves the site last so that the file holds the stamps and the link set here.
  CliInstall() {
    WriteFile(app.Path("default.bmp"), BmpBytes(16, 16));
    WriteFile(
        app.Path("types.typ"),
        "\"Page\",\"tpl\",\"none\",\"none\",\"htm\",\"\",#FALSE#,#FALSE#,#TRUE#,\"default.bmp\",0,\"\"\r\n"
        "\"Image\",\"gif\",\"none\",\"none\",\"\",\"\",#FALSE#,#TRUE#,#TRUE#,\"default.bmp\",0,\"\"\r\n"
        "\"Folder\",\"\",\"none\",\"none\",\"\",\"\",#FALSE#,#FALSE#,#TRUE#,\"default.bmp\",0,\"\"\r\n");
    // The settings file names the type list by its full path, so the command finds the types
    // written above.
    WriteFile(app.Path("tessarin.ini"), "\"" + app.Path("types.typ") + "\",\"\",#FALSE#,#TRUE#,#FALSE#\r\n");
    SiteSettings& options = site.state.SiteOptions;
    options.SrcDir = work.Path("src");
    options.TargetDir = work.Path("dst");
    std::filesystem::create_directories(work.Path("dst"));
    // Generated on a real date and never uploaded is what makes the three objects due. The date
    // also lies before the time that Cli gives to the commands, so an installation counts as later
    // than the generation.
    const DateTime generated = MakeDateTime(2026, 12, 1);
    for (const auto& [ref, file, type] :
         {std::tuple{"news", "news", "Folder"}, std::tuple{"story", "news\\story.tpl", "Page"},
          std::tuple{"logo", "logo.gif", "Image"}}) {
      WebObj& obj = site.Add(ref, file, type);
      obj.Generated = generated;
      obj.Uploaded = NeverDate();
    }
    // The link makes news the parent of story, which is what brings the folder in when only the
    // page is named.
    site.Link("news", "story");
    // Only the generated page is written, not news\story.tpl, since installing copies the result
    // and not the source.
    WriteFile(work.Path("src/news/story.htm"), "<p>story</p>\r\n");
    WriteFile(work.Path("src/logo.gif"), "GIF89a");
    siteFile = work.Path("site.site");
    MemoryPasswordStore none;
    EXPECT_EQ(CloseFile(site.state, siteFile, none), SaveOutcome::Saved);
  }

  using Result = testing_support::CliResult;

  // Puts a fixed time in front of the arguments, so the stamps a command saves do not depend on
  // the day the test runs.
  Result Cli(std::vector<std::string> args) {
    args.insert(args.begin(), {"--now", "2026-12-13 12:00:00"});
    return testing_support::RunCliCaptured(args, app.Path(), passwords);
  }

  TempDir app;
  TempDir work;
  TestSite site;
  MemoryPasswordStore passwords;
  std::string siteFile;
};

TEST_F(CliInstall, NamedObjectsGoInTheOrderGivenAfterTheirParentsAndTheDatesAreSaved) {
  const Result r = Cli({"install", siteFile, "story"});
  EXPECT_EQ(r.status, kExitClean) << r.err;
  // How far the copy is goes to the error output, the results to the standard output.
  EXPECT_TRUE(
      std::regex_match(r.err, std::regex("1 of 1 files, 0\\.0 of 0\\.0 MB, " +
                                         work.Path("dst/news/story.htm") + ", [0-9]+\\.[0-9] MB/s\n")))
      << r.err;
  // Only the page was named, but its folder is made as well.
  EXPECT_EQ(ListTree(work.Path("dst")), "news/\nnews/story.htm\n");
  EXPECT_NE(r.out.find("Copied: news\\story.tpl"), std::string::npos) << r.out;
  // One line per file, then the summary.
  const std::string lines =
      "\nuploaded " + work.Path("dst/news/story.htm") + " (14 bytes)\nUploaded 1 files (0.0 MB) in ";
  // The size is that of "<p>story</p>" with its two line-end bytes, 12 + 2 = 14. The time taken
  // varies, so the text is searched up to that point and the rest is matched by pattern.
  const std::size_t at = r.out.find(lines);
  ASSERT_NE(at, std::string::npos) << r.out;
  EXPECT_TRUE(std::regex_match(r.out.substr(at + lines.size()),
                               std::regex("[0-9]+\\.[0-9] s, deleted 0, failed 0\n")))
      << r.out;

  const Result after = Cli({"install", siteFile, "--dry-run"});
  // Only logo is left, so the run saved dates for the folder as well as for the page that was
  // named.
  EXPECT_EQ(after.out, "logo\t" + work.Path("dst/logo.gif") + "\n");
}

TEST_F(CliInstall, WithoutNamesEverythingGeneratedSinceItsLastInstallationGoes) {
  const Result r = Cli({"-q", "install", siteFile});
  EXPECT_EQ(r.status, kExitClean) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(ListTree(work.Path("dst")), "logo.gif\nnews/\nnews/story.htm\n");
  // The first run stored its dates in the site file, so a second finds nothing due.
  EXPECT_EQ(Cli({"install", siteFile, "--dry-run"}).out, "");
}

TEST_F(CliInstall, DryRunPrintsEachObjectAndItsTargetAndChangesNothing) {
  const std::string before = ReadFile(siteFile);
  const Result r = Cli({"install", "--dry-run", siteFile});
  EXPECT_EQ(r.status, kExitClean) << r.err;
  EXPECT_EQ(r.out, "news\t" + work.Path("dst/news") + "\nstory\t" + work.Path("dst/news/story.htm") +
                       "\nlogo\t" + work.Path("dst/logo.gif") + "\n");
  // Named objects keep the order given, not the site's order, and a parent is put in just before
  // the first object that needs it: "logo story" becomes logo, news, story.
  EXPECT_EQ(Cli({"install", "--dry-run", siteFile, "logo", "story"}).out,
            "logo\t" + work.Path("dst/logo.gif") + "\nnews\t" + work.Path("dst/news") + "\nstory\t" +
                work.Path("dst/news/story.htm") + "\n");
  EXPECT_EQ(ListTree(work.Path("dst")), "");
  // Comparing the whole file shows that a dry run saves no dates either.
  EXPECT_EQ(ReadFile(siteFile), before);
}

TEST_F(CliInstall, TheSitesOptionMakesInstallingEverythingCheckTheTargetFirst) {
  ASSERT_EQ(Cli({"-q", "install", siteFile}).status, kExitClean);
  // The dates still say that logo is installed, so only a look at the target can show that it is
  // gone.
  std::filesystem::remove(work.Path("dst/logo.gif"));
  ASSERT_EQ(Cli({"site-options", siteFile, "check-server=yes"}).status, kExitClean);
  const Result r = Cli({"install", siteFile});
  EXPECT_EQ(r.status, kExitClean) << r.err;
  // Searching backwards from position 0 can match only at the start, so this checks that the
  // summary is the first line. A missing file counts as one to upload, but not as one that
  // differs.
  EXPECT_EQ(r.out.rfind("1 to upload, 0 differ, 0 on the server that the site does not have\n", 0), 0u)
      << r.out;
  EXPECT_EQ(ReadFile(work.Path("dst/logo.gif")), "GIF89a");
}

TEST_F(CliInstall, ANameThatMatchesNoObjectInstallsNothing) {
  const std::string before = ReadFile(siteFile);
  // The valid name comes first, so this also shows that the names are checked before anything is
  // copied.
  const Result r = Cli({"install", siteFile, "logo", "ghost"});
  EXPECT_EQ(r.status, kExitMessages);
  EXPECT_EQ(r.err, "tessarin: No object has the reference name ghost. Nothing was installed.\n");
  EXPECT_EQ(ListTree(work.Path("dst")), "");
  EXPECT_EQ(ReadFile(siteFile), before);
}

// The target is listed and compared with the site: what is missing or differs in size goes
// again whatever the stamps say; files that no object installs are counted, not touched,
// and entries that are no plain file beneath the target are ignored.
TEST_F(CliInstall, VerifyPutsBackWhatIsMissingOrDiffersAtTheTarget) {
  ASSERT_EQ(Cli({"-q", "install", siteFile}).status, kExitClean);
  std::filesystem::remove(work.Path("dst/logo.gif"));
  // The damaged page has 16 bytes and the right one 14, so its size gives it away.
  WriteFile(work.Path("dst/news/story.htm"), "<p>damaged</p>\r\n");
  WriteFile(work.Path("dst/extra.htm"), "left over");
  // Neither this name with its control character nor the two links below may be counted or
  // followed, which leaves extra.htm as the only file the site does not have.
  WriteFile(work.Path("dst/bad\x01name.htm"), "odd");
  WriteFile(work.Path("outside/secret.htm"), "not beneath the target");
  std::filesystem::create_symlink(work.Path("outside"), work.Path("dst/linked"));
  std::filesystem::create_symlink(work.Path("outside/secret.htm"), work.Path("dst/logo2.gif"));
  EXPECT_EQ(Cli({"install", siteFile, "--dry-run"}).out, "") << "the stamps say nothing is due";

  const Result planned = Cli({"install", siteFile, "--verify", "--dry-run"});
  EXPECT_EQ(planned.status, kExitClean) << planned.err;
  // The two uploads are the missing logo and the page of the wrong size; only the page counts as
  // differing. The dates alone would have listed nothing.
  EXPECT_EQ(planned.out, "2 to upload, 1 differ, 1 on the server that the site does not have\nstory\t" +
                             work.Path("dst/news/story.htm") + "\nlogo\t" + work.Path("dst/logo.gif") + "\n");

  const Result r = Cli({"install", siteFile, "--verify"});
  EXPECT_EQ(r.status, kExitClean) << r.err;
  EXPECT_EQ(r.out.rfind("2 to upload, 1 differ, 1 on the server that the site does not have\n", 0), 0u)
      << r.out;
  EXPECT_EQ(ReadFile(work.Path("dst/logo.gif")), "GIF89a");
  EXPECT_EQ(ReadFile(work.Path("dst/news/story.htm")), "<p>story</p>\r\n");
  EXPECT_EQ(ReadFile(work.Path("dst/extra.htm")), "left over");
  EXPECT_EQ(ReadFile(work.Path("outside/secret.htm")), "not beneath the target");
  // The repaired files drop out of the plan, while extra.htm is still there and still counted.
  EXPECT_EQ(Cli({"install", siteFile, "--verify", "--dry-run"}).out,
            "0 to upload, 0 differ, 1 on the server that the site does not have\n");

  // Verifying compares the whole site with the target, so it cannot be combined with names.
  const Result named = Cli({"install", siteFile, "--verify", "logo"});
  EXPECT_EQ(named.status, kExitUsage);
}

// --delete removes the files no object installs, then the folders that left empty, never the
// site's own files and folders and nothing outside the target; the guard refuses too many.
TEST_F(CliInstall, DeleteRemovesWhatNoObjectInstallsWithinTheGuard) {
  ASSERT_EQ(Cli({"-q", "install", siteFile}).status, kExitClean);
  WriteFile(work.Path("dst/old/deep/gone.htm"), "old");
  WriteFile(work.Path("dst/news/renamed.htm"), "old");
  WriteFile(work.Path("outside/keep.htm"), "outside");
  std::filesystem::create_symlink(work.Path("outside"), work.Path("dst/linked"));
  // This leaves three plain files at the target: logo.gif, news/renamed.htm and old/deep/gone.htm.
  // The last two belong to no object, and the missing page gives the later runs something to
  // upload as well.
  std::filesystem::remove(work.Path("dst/news/story.htm"));
  const std::string before = ListTree(work.Path("dst"));

  // Two of the four files there are more than a quarter.
  const Result refused = Cli({"install", siteFile, "--delete"});
  EXPECT_EQ(refused.status, kExitMessages);
  EXPECT_EQ(
      refused.err,
      "tessarin: Deleting would remove 2 of the 3 files at the target, more than a quarter of them. Nothing "
      "was deleted. To confirm, run again with --max-delete 2.\n");
  // The refusal comes before any other step, so the missing page has not been uploaded either.
  EXPECT_EQ(ListTree(work.Path("dst")), before);
  // A limit below the number of files to delete refuses in the same way; two files need at least
  // 2.
  EXPECT_EQ(Cli({"install", siteFile, "--delete", "--max-delete", "1"}).status, kExitMessages);
  EXPECT_EQ(ListTree(work.Path("dst")), before);
  // A dry run over the guard still lists the whole plan, then says what the guard refuses.
  const Result overGuard = Cli({"install", siteFile, "--delete", "--dry-run"});
  EXPECT_EQ(overGuard.status, kExitMessages);
  EXPECT_EQ(overGuard.err, refused.err);
  // Uploads are listed first, then the deletions in path order with "(delete)" in place of an
  // object's name.
  EXPECT_EQ(overGuard.out, "1 to upload, 0 differ, 2 on the server that the site does not have\nstory\t" +
                               work.Path("dst/news/story.htm") + "\n(delete)\t" +
                               work.Path("dst/news/renamed.htm") + "\n(delete)\t" +
                               work.Path("dst/old/deep/gone.htm") + "\n");
  EXPECT_EQ(ListTree(work.Path("dst")), before);

  // A limit equal to the number of deletions is enough, and the same plan then ends with a clean
  // status.
  const Result planned = Cli({"install", siteFile, "--delete", "--max-delete", "2", "--dry-run"});
  EXPECT_EQ(planned.status, kExitClean) << planned.err;
  EXPECT_EQ(planned.out, "1 to upload, 0 differ, 2 on the server that the site does not have\nstory\t" +
                             work.Path("dst/news/story.htm") + "\n(delete)\t" +
                             work.Path("dst/news/renamed.htm") + "\n(delete)\t" +
                             work.Path("dst/old/deep/gone.htm") + "\n");
  EXPECT_EQ(ListTree(work.Path("dst")), before);

  const Result r = Cli({"install", siteFile, "--delete", "--max-delete", "2"});
  EXPECT_EQ(r.status, kExitClean) << r.err;
  // The deleted files are reported by path, and the summary counts the two files without the
  // folders removed after them.
  EXPECT_NE(r.out.find("\ndeleted " + work.Path("dst/old/deep/gone.htm") + "\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("Uploaded 1 files (0.0 MB) in "), std::string::npos) << r.out;
  EXPECT_NE(r.out.find(" s, deleted 2, failed 0\n"), std::string::npos) << r.out;
  // Removing gone.htm empties deep, and removing deep empties old, so the clearing has to work
  // upwards. The news folder stays, since it belongs to an object.
  EXPECT_FALSE(std::filesystem::exists(work.Path("dst/old"))) << "the folders left empty went too";
  EXPECT_FALSE(std::filesystem::exists(work.Path("dst/news/renamed.htm")));
  EXPECT_EQ(ReadFile(work.Path("dst/news/story.htm")), "<p>story</p>\r\n");
  EXPECT_EQ(ReadFile(work.Path("dst/logo.gif")), "GIF89a");
  // The link is neither removed nor followed, so the file it leads to outside the target stays as
  // it was.
  EXPECT_TRUE(std::filesystem::is_symlink(work.Path("dst/linked")));
  EXPECT_EQ(ReadFile(work.Path("outside/keep.htm")), "outside");
}

}  // namespace
}  // namespace tessarin::cli
