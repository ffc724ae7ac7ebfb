/*
 * Runs search and replace over the source files of a small site and checks files, backups, dates
 * and messages. FindNext walks the objects from FindPos, which the caller keeps between calls;
 * ReplaceInFiles takes a ReplaceRun holding the texts and collects the counts and changed files in
 * it. SearchAndReplace is the command above both and adds progress, the closing message and
 * cancelling. Real files in a temporary folder are used, because links, modes and modification
 * times are part of what is checked.
 */
#include "edit/search.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "platform/atomicfile.h"
#include "support/tempdir.h"
#include "support/testsite.h"

namespace tessarin {
namespace {

using testing_support::TempDir;
using testing_support::TestSite;

struct SearchTest : ::testing::Test {
  SearchTest() {
    site.state.SiteOptions.SrcDir = dir.Path("src");
    site.AddType("Page", "tpl", "htm");
    site.AddType("GIF", "gif").fBinary = true;
    site.AddType("Folder", "");
  }

  // An object with its source file.
  WebObj& Page(const std::string& ref, const std::string& filename, const std::string& contents,
               const std::string& type = "Page") {
    dir.Write("src/" + filename, contents);
    return site.Add(ref, filename, type);
  }
  std::string Src(const std::string& name) const { return TempDir::Read(dir.Path("src/" + name)); }
  // Nanoseconds rather than seconds, so that a rewrite within the same second as the first write
  // would still show, as far as the file system records it.
  static long long ModifiedNs(const std::string& path) {
    struct stat info {};
    stat(path.c_str(), &info);
    return info.st_mtim.tv_sec * 1000000000LL + info.st_mtim.tv_nsec;
  }
  // A null selection means every object of the site, which differs from an empty list: that one
  // selects nothing.
  ReplaceRun Replace(const std::string& find, const std::string& replacement,
                     const std::vector<std::string>* selection = nullptr) {
    ReplaceRun run(site.state, find, replacement);
    ReplaceInFiles(run, selection);
    return run;
  }

  TempDir dir;
  TestSite site;
};

TEST_F(SearchTest, FindGoesOnFromTheObjectAfterTheLastOneFound) {
  Page("$A", "a.tpl", "nothing\r\n");
  Page("$B", "b.tpl", "one\r\ntwo\nthe word\n");
  Page("$C", "c.tpl", "word in the first line");
  Page("$D", "d.tpl", "WORD in capitals\n");
  // FindPos counts the objects already passed. The match in $B, the second object, leaves it at 2,
  // so the next call starts with $C.
  int FindPos = 0;
  const auto first = FindNext(site.state, "word", FindPos);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->RefName, "$B");
  EXPECT_EQ(first->Filename, "b.tpl");
  EXPECT_EQ(first->line, 3);
  EXPECT_EQ(FindPos, 2);
  const auto second = FindNext(site.state, "word", FindPos);
  ASSERT_TRUE(second);
  EXPECT_EQ(second->RefName, "$C");
  EXPECT_EQ(second->line, 1);
  // Past the last match the search stays past the end, whatever is searched next.
  EXPECT_FALSE(FindNext(site.state, "word", FindPos));
  // One past the 4 objects, and a later call with another text doesn't start over.
  EXPECT_EQ(FindPos, 5);
  EXPECT_FALSE(FindNext(site.state, "nothing", FindPos));
  // Each file appears once: the second call went on at c.tpl, the third read d.tpl, and the fourth
  // opened nothing.
  EXPECT_EQ(site.ui.ProgressTexts(), (std::vector<std::string>{"Searching a.tpl", "Searching b.tpl",
                                                               "Searching c.tpl", "Searching d.tpl"}));
}

TEST_F(SearchTest, FilesWithoutNameFoldersAndBinaryTypesAreNeverOpened) {
  Page("$GIF", "logo.gif", "word", "GIF");
  // Writing a file inside it creates the folder docs, so the object $DIR names something that
  // exists but can't be read as text.
  dir.Write("src/docs/x", "");
  site.Add("$DIR", "docs", "Folder");
  site.Add("$NOFILE", "", "Page");
  // A type missing from the table doesn't rule a file out: it is searched and replaced as text.
  Page("$TXT", "readme.txt", "word\n", "Unknown type");
  int FindPos = 0;
  const auto found = FindNext(site.state, "word", FindPos);
  ASSERT_TRUE(found);
  EXPECT_EQ(found->RefName, "$TXT");
  EXPECT_EQ(Replace("word", "w").NoOfFilesChanged, 1);
  EXPECT_EQ(Src("logo.gif"), "word");
  EXPECT_TRUE(site.ui.Messages().empty());
}

TEST_F(SearchTest, AnEmptySearchTextFindsAndChangesNothing) {
  Page("$A", "a.tpl", "text\n");
  int FindPos = 0;
  EXPECT_FALSE(FindNext(site.state, "", FindPos));
  EXPECT_EQ(FindPos, 0);
  const ReplaceRun run = Replace("", "X");
  EXPECT_EQ(run.NoOfReplaced, 0);
  EXPECT_EQ(Src("a.tpl"), "text\n");
  // The fields are the search text, its replacement, whether to replace, whether to take the whole
  // site, and the selected references.
  const SearchOutcome outcome = SearchAndReplace(site.state, {"", "X", true, true, {}}, FindPos);
  EXPECT_EQ(outcome.NoOfReplaced, 0);
  EXPECT_TRUE(site.ui.ProgressCaptions().empty());
  EXPECT_TRUE(site.ui.Messages().empty());
  EXPECT_FALSE(site.state.fSiteChanged);
}

TEST_F(SearchTest, ReplacingRewritesChangedFilesWithCrLfAndLeavesOthersAlone) {
  Page("$A", "a.tpl", "cat and cat\nno\r\nlast cat");
  Page("$B", "b.tpl", "no animals\n");
  const long long untouched = ModifiedNs(dir.Path("src/b.tpl"));
  const ReplaceRun run = Replace("cat", "dog");
  // Three cats but 2 replacements, because just the first in each line is exchanged. The last line
  // had no ending and gains CR LF in the rewrite.
  EXPECT_EQ(run.NoOfReplaced, 2);
  EXPECT_EQ(run.NoOfFilesChanged, 1);
  EXPECT_EQ(Src("a.tpl"), "dog and cat\r\nno\r\nlast dog\r\n");
  EXPECT_EQ(Src("a.tpl.bak"), "cat and cat\nno\r\nlast cat");
  EXPECT_EQ(Src("b.tpl"), "no animals\n");
  EXPECT_EQ(ModifiedNs(dir.Path("src/b.tpl")), untouched);
  EXPECT_FALSE(dir.Exists("src/b.tpl.bak"));
  EXPECT_FALSE(dir.Exists("src/a.tpl.tmp"));
}

TEST_F(SearchTest, AReplaceRunSweepsTheTemporariesKilledSavesLeftWhereItWrote) {
  Page("$A", "sub/a.tpl", "cat\n");
  const std::string left = dir.Write("src/sub/.tsrAb3xYz", "killed save");
  // A minute older than the age limit. A younger temporary could belong to a save still going on,
  // so age is what marks this one as left behind.
  const std::time_t old = std::time(nullptr) - kStaleTemporaryAge.count() - 60;
  const timespec times[2] = {{old, 0}, {old, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, left.c_str(), times, 0), 0);
  EXPECT_EQ(Replace("cat", "dog").NoOfFilesChanged, 1);
  EXPECT_FALSE(dir.Exists("src/sub/.tsrAb3xYz"));
  EXPECT_EQ(Src("sub/a.tpl"), "dog\r\n");
}

TEST_F(SearchTest, TheBackupHoldsTheTextBeforeTheLatestRun) {
  Page("$A", "a.tpl", "one\n");
  Replace("one", "two");
  // The second run finds the CR LF text the first one wrote and backs that up, so the original
  // "one" is gone from the backup.
  Replace("two", "three");
  EXPECT_EQ(Src("a.tpl"), "three\r\n");
  EXPECT_EQ(Src("a.tpl.bak"), "two\r\n");
}

TEST_F(SearchTest, EachDistinctFileIsReplacedOncePerRun) {
  Page("$A", "a.tpl", "x\n");
  site.Add("$COPY", "a.tpl", "Page");  // a pasted copy shares the file
  std::filesystem::create_symlink("a.tpl", dir.Path("src/link.tpl"));
  site.Add("$LINK", "link.tpl", "Page");
  // The replacement holds the search text, so a file handled twice would show it: x becomes xx,
  // and a second pass would make xxx. The copy and the link lead to the same file and must not
  // cause one.
  const ReplaceRun all = Replace("x", "xx");
  EXPECT_EQ(all.NoOfReplaced, 1);
  EXPECT_EQ(Src("a.tpl"), "xx\r\n");
  EXPECT_EQ(Src("a.tpl.bak"), "x\n");

  const std::vector<std::string> rows{"$A", "$A", "$COPY"};
  const ReplaceRun selected = Replace("x", "xx", &rows);
  EXPECT_EQ(selected.NoOfFilesChanged, 1);
  // From the xx of the run before, the first x becomes xx and the second stays: xxx. The three
  // rows name one file, so the count is 1.
  EXPECT_EQ(Src("a.tpl"), "xxx\r\n");
  EXPECT_EQ(Src("a.tpl.bak"), "xx\r\n");
}

TEST_F(SearchTest, NamesLeadingOutOfTheSourceDirectoryAreSkipped) {
  const std::string outside = dir.Write("outside.tpl", "secret\n");
  // The file exists and holds the text, so finding nothing is due to where the name leads.
  // Backslashes count as separators here.
  site.Add("$UP", "..\\outside.tpl", "Page");
  // A full path is set beneath the source directory instead of replacing it, as the message below
  // shows.
  site.Add("$ABS", outside, "Page");
  const ReplaceRun run = Replace("secret", "gone");
  EXPECT_EQ(run.NoOfFilesChanged, 0);
  EXPECT_EQ(TempDir::Read(dir.Path("outside.tpl")), "secret\n");
  EXPECT_EQ(site.ui.MessageTexts(),
            (std::vector<std::string>{
                "Could not open file " + dir.Path("src") + "/../outside.tpl. Check that it exists",
                "Could not open file " + dir.Path("src") + "/" + outside + ". Check that it exists",
            }));
  site.ui.Clear();
  int FindPos = 0;
  EXPECT_FALSE(FindNext(site.state, "secret", FindPos));
  EXPECT_EQ(site.ui.Messages().size(), 2u);
  EXPECT_EQ(site.ui.Messages()[0].text,
            "Could not open " + dir.Path("src") + "/../outside.tpl. Check that this file exists");
  EXPECT_EQ(site.ui.Messages()[0].style, MsgStyle::Exclamation);
}

TEST_F(SearchTest, LinksInTheSourceTreeNeverLeadAWriteOutOfIt) {
  namespace fs = std::filesystem;
  const std::string victim = dir.Write("home/.bashrc", "precious\n");
  const std::string outsidePage = dir.Write("home/page.tpl", "cat outside\n");
  dir.Write("home/folder/p.tpl", "cat in a linked folder\n");
  // Three links lead outside: the backup's name, the page itself, and a folder on the way to a
  // page. The first two are replaced by regular files in the site; the third makes the run refuse
  // the page.
  Page("$BAK", "a.tpl", "cat\n");
  fs::create_symlink(victim, dir.Path("src/a.tpl.bak"));
  fs::create_symlink(outsidePage, dir.Path("src/b.tpl"));
  site.Add("$PAGE", "b.tpl", "Page");
  fs::create_symlink(dir.Path("home/folder"), dir.Path("src/sub"));
  site.Add("$SUB", "sub\\p.tpl", "Page");

  ReplaceRun dry(site.state, "cat", "dog", true);
  ReplaceInFiles(dry, nullptr);
  // The page below the linked folder isn't among them, so a dry run foretells the same 2 files
  // that the real run changes.
  ASSERT_EQ(dry.changed.size(), 2u);
  EXPECT_EQ(dry.changed[0].linksReplaced, std::vector<std::string>{"a.tpl.bak"});
  EXPECT_EQ(dry.changed[1].linksReplaced, std::vector<std::string>{"b.tpl"});
  EXPECT_TRUE(fs::is_symlink(dir.Path("src/a.tpl.bak")));

  site.ui.Clear();
  const ReplaceRun run = Replace("cat", "dog");
  EXPECT_EQ(run.NoOfFilesChanged, 2);
  EXPECT_EQ(TempDir::Read(victim), "precious\n");
  EXPECT_EQ(TempDir::Read(outsidePage), "cat outside\n");
  EXPECT_EQ(TempDir::Read(dir.Path("home/folder/p.tpl")), "cat in a linked folder\n");
  EXPECT_FALSE(dir.Exists("home/folder/p.tpl.bak"));
  // The links in the site became regular files.
  for (const char* name : {"a.tpl.bak", "b.tpl", "b.tpl.bak"}) {
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir.Path("src/") + name))) << name;
  }
  EXPECT_EQ(Src("a.tpl"), "dog\r\n");
  EXPECT_EQ(Src("a.tpl.bak"), "cat\n");
  // The text was read through the link, but the result is stored in the site, so the page outside
  // keeps its own.
  EXPECT_EQ(Src("b.tpl"), "dog outside\r\n");
  EXPECT_EQ(Src("b.tpl.bak"), "cat outside\n");
  ASSERT_EQ(site.ui.MessageTexts().size(), 1u);
  EXPECT_NE(
      site.ui.MessageTexts()[0].find(dir.Path("src") + "/sub/p.tpl: a folder on its path is a symbolic link"),
      std::string::npos)
      << site.ui.MessageTexts()[0];
}

TEST_F(SearchTest, TheBackupKeepsThePagesMode) {
  namespace fs = std::filesystem;
  Page("$A", "a.tpl", "cat\n");
  dir.Write("src/a.tpl.bak", "an old backup\n");
  fs::permissions(dir.Path("src/a.tpl"), fs::perms::owner_read | fs::perms::owner_write);
  // The old backup is readable by others and the page isn't. If its mode survived, the page's text
  // would become readable to them through the backup.
  fs::permissions(dir.Path("src/a.tpl.bak"), fs::perms::owner_all | fs::perms::others_read);
  Replace("cat", "dog");
  EXPECT_EQ(Src("a.tpl.bak"), "cat\n");
  for (const char* name : {"a.tpl", "a.tpl.bak"}) {
    EXPECT_EQ(fs::status(dir.Path("src/") + name).permissions(),
              fs::perms::owner_read | fs::perms::owner_write)
        << name;
  }
}

TEST_F(SearchTest, AReadOnlyFileIsNeitherReplacedNorBackedUp) {
  Page("$A", "a.tpl", "cat\n");
  // Renaming a new file over an old one needs write access to the folder alone, so the page's own
  // mode has to be looked at before anything is written.
  std::filesystem::permissions(dir.Path("src/a.tpl"), std::filesystem::perms::owner_read);
  const ReplaceRun run = Replace("cat", "dog");
  EXPECT_EQ(run.NoOfFilesChanged, 0);
  EXPECT_EQ(Src("a.tpl"), "cat\n");
  EXPECT_FALSE(dir.Exists("src/a.tpl.bak"));
  EXPECT_EQ(site.ui.MessageTexts(), std::vector<std::string>{"Could not replace in " + dir.Path("src/a.tpl") +
                                                             ": the file is read-only"});
}

TEST_F(SearchTest, AFileThatCannotBeBackedUpIsNotTouched) {
  Page("$A", "a.tpl", "cat\n");
  Page("$B", "b.tpl", "cat\n");
  // A folder under the backup's name makes the copy fail. Without a backup the page isn't changed,
  // but the run goes on to the next object.
  std::filesystem::create_directory(dir.Path("src/a.tpl.bak"));
  site.Add("$GONE", "missing.tpl", "Page");
  const ReplaceRun run = Replace("cat", "dog");
  EXPECT_EQ(Src("a.tpl"), "cat\n");
  EXPECT_EQ(Src("b.tpl"), "dog\r\n");
  EXPECT_EQ(run.NoOfReplaced, 1);
  EXPECT_EQ(run.NoOfFilesChanged, 1);
  const std::string a = dir.Path("src/a.tpl");
  const std::string missing = dir.Path("src/missing.tpl");
  EXPECT_EQ(site.ui.MessageTexts(),
            (std::vector<std::string>{"Could not copy " + a + " to " + a + ".bak",
                                      "Could not open file " + missing + ". Check that it exists"}));
}

TEST_F(SearchTest, ADryRunCountsWithoutWriting) {
  Page("$A", "a.tpl", "cat\ncat\n");
  Page("$B", "b.tpl", "dog\n");
  ReplaceRun run(site.state, "cat", "dog", true);
  ReplaceInFiles(run, nullptr);
  ASSERT_EQ(run.changed.size(), 1u);
  EXPECT_EQ(run.changed[0].Filename, "a.tpl");
  // Counts lines with a replacement, here one in each of 2 lines.
  EXPECT_EQ(run.changed[0].lines, 2);
  EXPECT_EQ(Src("a.tpl"), "cat\ncat\n");
  EXPECT_FALSE(dir.Exists("src/a.tpl.bak"));
}

TEST_F(SearchTest, TheFirstParentChainIsExpandedEvenWhenItLoops) {
  site.Add("$ROOT");
  site.Add("$MID");
  site.Add("$OTHER");
  // $MID gets $ROOT as its first parent and $OTHER as its second; just the first is followed
  // upwards.
  site.Link("$ROOT", "$MID");
  site.Link("$OTHER", "$MID");
  site.Add("$X");
  site.Add("$Y");
  site.Link("$X", "$Y");
  // $X and $Y are now each other's parent. The walk has to stop when it comes round again, or the
  // call would never return.
  site.Link("$Y", "$X");
  ShowChildrenOfParent(site.state, "$MID");
  EXPECT_TRUE(site.Obj("$MID").fShowChildren);
  EXPECT_TRUE(site.Obj("$ROOT").fShowChildren);
  EXPECT_FALSE(site.Obj("$OTHER").fShowChildren);
  ShowChildrenOfParent(site.state, "$X");
  EXPECT_TRUE(site.Obj("$X").fShowChildren);
  EXPECT_TRUE(site.Obj("$Y").fShowChildren);
}

TEST_F(SearchTest, TheCommandTellsWhatCameOfTheRun) {
  Page("$A", "a.tpl", "cat cat\n");
  Page("$B", "b.tpl", "dog\n");
  int FindPos = 0;
  SearchOutcome outcome = SearchAndReplace(site.state, {"cat", "dog", true, true, {}}, FindPos);
  EXPECT_EQ(outcome.NoOfReplaced, 1);
  EXPECT_EQ(site.ui.Messages().back().text, "Replaced 1 occurences in 1 files");
  EXPECT_EQ(site.ui.Messages().back().style, MsgStyle::Information);
  EXPECT_EQ(site.ui.ProgressCaptions(), (std::vector<std::string>{"Tessarin - Searching"}));
  // The progress window and the busy state must be gone when the command returns.
  EXPECT_FALSE(site.ui.ProgressShown());
  EXPECT_FALSE(site.ui.Busy());
  EXPECT_TRUE(site.state.fSiteChanged);

  // Replace mode with nothing selected processes nothing.
  site.state.fSiteChanged = false;
  // Whole site is false and the list is empty, so no file is opened although a.tpl still holds a
  // second "cat".
  outcome = SearchAndReplace(site.state, {"cat", "dog", true, false, {}}, FindPos);
  EXPECT_EQ(site.ui.Messages().back().text, "Not files contain pattern");
  EXPECT_EQ(site.ui.Messages().back().style, MsgStyle::Information);
  EXPECT_FALSE(site.state.fSiteChanged);
  EXPECT_EQ(Src("a.tpl"), "dog cat\r\n");
}

TEST_F(SearchTest, TheObjectsWhoseFilesChangedAreUpdatedNow) {
  Page("$A", "a.tpl", "cat\n");
  site.Add("$COPY", "a.tpl", "Page");  // shares the file, not selected
  Page("$B", "b.tpl", "dog\n");
  Page("$C", "c.tpl", "cat\n");
  // A date that differs from the clock's, so that a stamp is visible and a missing one too.
  for (const char* ref : {"$A", "$COPY", "$B", "$C"}) site.Obj(ref).Updated = NeverDate();

  ReplaceRun dry(site.state, "cat", "dog", true);
  ReplaceInFiles(dry, nullptr);
  EXPECT_EQ(site.Obj("$A").Updated, NeverDate());

  int FindPos = 0;
  // Dates follow the changed file and not the selection: $COPY is stamped because it shares a.tpl,
  // $B is selected but holds no match, and $C holds one but isn't selected.
  SearchAndReplace(site.state, {"cat", "dog", true, false, {"$A", "$B"}}, FindPos);
  for (const char* ref : {"$A", "$COPY"}) EXPECT_EQ(site.Obj(ref).Updated, site.clock.Now()) << ref;
  for (const char* ref : {"$B", "$C"}) EXPECT_EQ(site.Obj(ref).Updated, NeverDate()) << ref;
}

TEST_F(SearchTest, CancelStopsTheRunAfterTheCurrentObject) {
  Page("$A", "a.tpl", "cat\n");
  Page("$B", "b.tpl", "cat\n");
  // The cancel takes effect between objects: a.tpl is finished and counted, and b.tpl isn't begun.
  site.ui.CancelAtEvent(1);
  int FindPos = 0;
  const SearchOutcome outcome = SearchAndReplace(site.state, {"cat", "dog", true, true, {}}, FindPos);
  EXPECT_EQ(outcome.NoOfFilesChanged, 1);
  EXPECT_EQ(Src("b.tpl"), "cat\n");
  EXPECT_EQ(site.ui.Messages().back().text, "Replaced 1 occurences in 1 files");

  site.ui.CancelAtEvent(1);
  FindPos = 0;
  EXPECT_FALSE(SearchAndReplace(site.state, {"nothing", "", false, true, {}}, FindPos).found);
  // $A was passed before the search stopped, so a later search would go on with $B.
  EXPECT_EQ(FindPos, 1);
}

}  // namespace
}  // namespace tessarin
