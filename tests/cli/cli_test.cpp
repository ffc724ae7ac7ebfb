/*
 * Runs the batch command line inside the test process and compares its exit status, output and
 * messages with literal text. The fixture sets up a program folder with options, types and icon,
 * and a work folder for sources and site files; a test fills the in-memory site, saves it with
 * Save and passes the path to Cli. Two test commands join the real command table, so that the
 * clock and the handling of arguments can be seen directly. One test also forks the built program
 * and compares it byte for byte with the in-process run, so it needs the binary in
 * TESSARIN_BIN_DIR or the current folder.
 */
#include "cli/cli.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <set>
#include <sstream>

#include "cli/command.h"
#include "store/sitefile.h"
#include "support/bmp.h"
#include "support/clirun.h"
#include "support/tempdir.h"
#include "support/testsite.h"

namespace tessarin::cli {
namespace {

using testing_support::BmpBytes;
using testing_support::TempDir;
using testing_support::TestSite;

// Commands of the tests alone. clock shows the run's clock and one progress text; words
// takes no site file and shows its arguments and the types file it was given.
int RunClock(Run& run) {
  std::fprintf(run.out, "%s\n", FormatIso(run.state.Now()).c_str());
  // The clock tests look for this text after the time, and expect it to be gone under -q.
  run.state.ui.ProgressText("progress");
  return 0;
}
// The command does nothing with --loud; the flag gives option parsing and the help text an entry
// of a command's own to handle.
const Command kClock{"clock", "", "test", 0, 0, {{"--loud", "test flag"}}, RunClock};

int RunWords(Run& run) {
  for (const std::string& word : run.args) std::fprintf(run.out, "%s\n", word.c_str());
  std::fprintf(run.out, "types: %s (%d)\n", run.state.ProgramOptions.TypesFile.c_str(),
               run.state.TypeTable.NoOfTypes());
  return 0;
}
// Takes one or two words: the tests run it with both counts and expect a usage error for none and
// for three.
const Command kWords{"words", "WORD...", "test, no site", 1, 2, {}, RunWords};

// The real commands and the test commands.
const CommandTable& TestCommands() {
  // Built on the first call and kept for the life of the process, so the returned reference stays
  // valid. The real table is copied before the test commands are added and is itself left as it
  // was.
  static const CommandTable table = [] {
    CommandTable all = Commands();
    all.push_back({kClock, SiteFile::Needed});
    // With NotUsed the first word is an ordinary argument and not a site path, so "words first
    // second" receives both words.
    all.push_back({kWords, SiteFile::NotUsed});
    return all;
  }();
  return table;
}

using Result = testing_support::CliResult;

// GoogleTest constructs the fixture anew for each test, so files, site and stored passwords do not
// carry over from one test to the next. Within a test they do, which lets one run check what an
// earlier run left behind.
class CliTest : public ::testing::Test {
 protected:
  CliTest() {
    app.Write("default.bmp", BmpBytes(16, 16));
    app.Write(
        "types.typ",
        "\"Page\",\"tpl\",\"none\",\"none\",\"htm\",\"\",#FALSE#,#FALSE#,#TRUE#,\"default.bmp\",0,\"\"\r\n"
        "\"Folder\",\"\",\"none\",\"none\",\"\",\"\",#FALSE#,#FALSE#,#TRUE#,\"default.bmp\",0,\"\"\r\n");
    // The first field names the types file by its full path. That is how a run without --types
    // comes to load the two types above.
    app.Write("tessarin.ini", "\"" + app.Path("types.typ") + "\",\"ftp\",#TRUE#,#TRUE#,#FALSE#\r\n");
    // File names of objects are resolved against this folder, so "a.tpl" means a.tpl in work.
    site.state.SiteOptions.SrcDir = work.Path();
  }

  // The epoch argument plays the part of SOURCE_DATE_EPOCH, null where a test gives none. Runs
  // share the fixture's password store, so a test can look up afterwards what a command put there.
  Result Cli(std::vector<std::string> args, const char* epoch = nullptr) {
    return testing_support::RunCliCaptured(args, app.Path(), passwords, epoch, TestCommands());
  }

  // Writes the test site to a site file and returns its path.
  std::string Save(const std::string& name = "site.site") {
    const std::string path = work.Path(name);
    // A throwaway store is used for this save, so that the fixture's store holds just what the
    // commands themselves put in it.
    MemoryPasswordStore none;
    EXPECT_EQ(CloseFile(site.state, path, none), SaveOutcome::Saved);
    return path;
  }

  // The name is derived from the reference, "Name A" for "A". The tree tests rely on this when
  // they search the output for "Name " and read the letter after it.
  WebObj& Page(const std::string& ref, const std::string& file = "") {
    WebObj& obj = site.Add(ref, file, "Page");
    obj.Name = "Name " + ref;
    return obj;
  }

  // The program's folder: options file, types file and default icon.
  TempDir app;
  // The site's source folder, where the site files are saved as well.
  TempDir work;
  TestSite site;
  MemoryPasswordStore passwords;
};

TEST_F(CliTest, UsageErrorsExitWithTwo) {
  const std::string path = Save();
  // The last two cases have the right shape but no such date: month 13, and 30 February. They show
  // that the value is checked against the calendar and not just against the pattern.
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{}, "no command given"},
      {{"frobnicate", path}, "unknown command frobnicate"},
      {{"list"}, "list needs a site file"},
      {{"list", path, "extra"}, "usage: tessarin-cli list SITEFILE"},
      {{"list", path, "--dry-run"}, "unknown option --dry-run for list"},
      {{"list", path, "--types"}, "--types needs a value"},
      {{"--now", "2026-01-02", "clock", path}, "--now wants \"YYYY-MM-DD hh:mm:ss\""},
      {{"--now", "2026-13-02 00:00:00", "clock", path}, "--now wants"},
      {{"--now", "2026-02-30 00:00:00", "clock", path}, "--now wants"},
  };
  for (const auto& [args, error] : cases) {
    SCOPED_TRACE(error);
    const Result r = Cli(args);
    EXPECT_EQ(r.status, kExitUsage);
    EXPECT_NE(r.err.find("tessarin-cli: " + error), std::string::npos) << r.err;
    // Nothing may reach standard output on a usage error, so a script reading it does not take an
    // error for a result.
    EXPECT_EQ(r.out, "");
  }
  EXPECT_EQ(Cli({"clock", path}, "yesterday").status, kExitUsage);
  // The clock may not run past what the site file can hold: year 10000 is refused, the
  // last second of 9999 is taken.
  const std::time_t latest = ToTimeT(MakeDateTime(9999, 12, 31, 23, 59, 59));
  // The three values are the first second of year 10000, the last second of that year (a leap
  // year, hence 366 days), and 2 to the power of 62, which is far beyond a calendar with
  // four-digit years.
  for (const std::time_t seconds : {latest + 1, latest + 86400 * 366, std::time_t{1} << 62}) {
    const Result r = Cli({"clock", path}, std::to_string(seconds).c_str());
    EXPECT_EQ(r.status, kExitUsage) << seconds;
    EXPECT_NE(r.err.find("the last moment a site file can hold"), std::string::npos) << r.err;
  }
  // With -q the progress text is dropped, so the time is the whole output. The call also mixes an
  // option before the command with one after the path.
  const Result last = Cli({"-q", "clock", path, "--loud"}, std::to_string(latest).c_str());
  EXPECT_EQ(last.status, kExitClean) << last.err;
  EXPECT_EQ(last.out, "9999-12-31 23:59:59\n");
}

TEST_F(CliTest, HelpExplainsEveryCommandAndOption) {
  const Result r = Cli({"--help"});
  EXPECT_EQ(r.status, kExitClean);
  for (const char* part : {"list SITEFILE", "check SITEFILE", "resave SITEFILE", "--loud  test flag",
                           "--types FILE", "--options FILE", "--now", "SOURCE_DATE_EPOCH", "--no-save", "-q",
                           "tessarin: TEXT", "Exit status: 0"}) {
    EXPECT_NE(r.out.find(part), std::string::npos) << part;
  }
}

TEST_F(CliTest, HelpListsEveryCommandOfTheTableOnce) {
  const std::string help = Cli({"--help"}).out;
  std::set<std::string> names;
  for (const CommandEntry& entry : Commands()) {
    const std::string& name = entry.command.name;
    // The insert reports false for a name that is already in the set, which is how a second entry
    // of the same name shows.
    EXPECT_TRUE(names.insert(name).second) << name << " is in the table twice";
    // The line break and two blanks tie the match to the start of a usage line; the bare name
    // could also turn up within some help text.
    const std::string usage = "\n  " + name + (entry.site == SiteFile::Needed ? " SITEFILE" : "");
    EXPECT_NE(help.find(usage), std::string::npos) << name;
  }
  // The loop above walks the real table, so the test command is checked here on its own: no
  // SITEFILE, and its help six blanks in.
  EXPECT_NE(help.find("\n  words WORD...\n      test, no site\n"), std::string::npos) << help;
}

TEST_F(CliTest, EveryLineOfACommandsHelpIsIndentedBelowItsUsageLine) {
  const std::string help = Cli({"--help"}).out;
  const std::size_t begin = help.find("Commands:\n");
  const std::size_t end = help.find("\nOptions:\n");
  ASSERT_NE(begin, std::string::npos);
  ASSERT_NE(end, std::string::npos);
  // "Commands:" and its line break are 10 characters, so the text begins with the first usage
  // line. It stops before the line break that precedes "Options:".
  std::istringstream lines(help.substr(begin + 10, end - begin - 10));
  for (std::string line; std::getline(lines, line);) {
    // A usage line has two blanks before it, every line of help beneath it six or more.
    const std::size_t blanks = line.find_first_not_of(' ');
    // An empty line gives npos, which is larger than 6 and would pass as deep indentation without
    // the last test.
    EXPECT_TRUE(blanks == 2 || (blanks >= 6 && blanks != std::string::npos)) << line;
  }
}

TEST_F(CliTest, CommandWithoutSiteFileTakesItsWordsAndTheTypesFile) {
  const Result r = Cli({"words", "first", "second"});
  EXPECT_EQ(r.status, kExitClean) << r.err;
  EXPECT_EQ(r.out, "first\nsecond\ntypes: " + app.Path("types.typ") + " (2)\n");
  EXPECT_EQ(r.err, "");

  app.Write("one.typ",
            "\"Gadget\",\"gad\",\"\",\"\",\"\",\"\",#FALSE#,#FALSE#,#FALSE#,\"default.bmp\",0,\"\"\r\n");
  // The named types file takes the place of the one in the options file: its path is shown, with
  // one type and not two.
  EXPECT_EQ(Cli({"--types", app.Path("one.typ"), "words", "w"}).out,
            "w\ntypes: " + app.Path("one.typ") + " (1)\n");

  for (const std::vector<std::string>& args : {std::vector<std::string>{"words"}, {"words", "a", "b", "c"}}) {
    const Result bad = Cli(args);
    EXPECT_EQ(bad.status, kExitUsage);
    EXPECT_NE(bad.err.find("usage: tessarin-cli words WORD..."), std::string::npos) << bad.err;
  }
}

TEST_F(CliTest, ListDrawsTheTreeWithEveryObjectExpanded) {
  Page("A", "a.tpl").Updated = MakeDateTime(2026, 1, 2, 3, 4, 5);
  // The tab and line break would split the row, and the escape sequence would act on a terminal.
  // The list must show them as \t, \r\n and \x1B.
  Page("B", "sub\\b.tpl").Name = "tab\there\r\nnext\x1b[2J";
  Page("C");
  Page("D");
  Page("E");
  Page("ORPHAN").AddParent("E");  // E does not list it: no row at all
  site.Link("A", "B");
  site.Link("A", "C");
  site.Link("B", "D");
  site.Link("C", "D");
  // A child reference that names no object still takes up a row, with its fields blank.
  site.Obj("C").AddChild("GHOST");
  // This is how a stamp that was not set is printed. Only A has its Updated stamp set, so the
  // other named rows end in three of these.
  const std::string never = "1899-12-30 00:00:00";
  const std::string dates = "\t" + never + "\t" + never + "\t" + never + "\n";
  const Result r = Cli({"list", Save()});
  EXPECT_EQ(r.status, kExitClean);
  EXPECT_EQ(r.err, "");
  // D is a child of both B and C and is therefore drawn twice, each time two levels down. E starts
  // a new tree at the left edge.
  EXPECT_EQ(r.out, "|__\tName A\ta.tpl\tA\t2026-01-02 03:04:05\t" + never + "\t" + never + "\n" +
                       "  |__\ttab\\there\\r\\nnext\\x1B[2J\tsub\\b.tpl\tB" + dates +  //
                       "    |__\tName D\t\tD" + dates +                                //
                       "  |__\tName C\t\tC" + dates +                                  //
                       "    |__\tName D\t\tD" + dates +                                //
                       "    |__\t\t\t\t\t\t\n" +                                       //
                       "|__\tName E\t\tE" + dates);
}

// The grid's rule: a link back to an object above on the same branch is not drawn.
TEST_F(CliTest, ListDrawsALoopAsTheGridDoes) {
  Page("R");
  Page("A");
  Page("B");
  site.Link("R", "A");
  site.Link("A", "B");
  site.Link("B", "A");
  const Result r = Cli({"list", Save()});
  EXPECT_EQ(r.status, kExitClean);
  std::vector<std::string> refs;
  // The search text is six characters long, so at + 6 is the one-letter reference. Stepping at by
  // one moves past the match just found, so that the search goes on to the next row.
  for (std::size_t at = 0; (at = r.out.find("\tName ", at)) != std::string::npos; ++at)
    refs.push_back(r.out.substr(at + 6, 1));
  // The branch runs R, A, B. The link from B back to A would be the fourth row and is left out,
  // since A already stands above B.
  EXPECT_EQ(refs, (std::vector<std::string>{"R", "A", "B"}));
}

TEST_F(CliTest, ALoopThatNoRootReachesIsListedAsRootsAndChecked) {
  Page("A");
  Page("B");
  site.Link("A", "B");
  site.Link("B", "A");
  const std::string path = Save();
  const Result list = Cli({"list", path});
  EXPECT_EQ(list.status, kExitClean);
  std::vector<std::string> prefixes;
  // Each step goes to the character after the next line break. The output's last line ends with
  // one too, so at then equals the size and the loop ends.
  for (std::size_t at = 0; at < list.out.size(); at = list.out.find('\n', at) + 1)
    prefixes.push_back(list.out.substr(at, list.out.find('\t', at) - at) + " " +
                       list.out.substr(list.out.find("\tName ", at) + 6, 1));
  // The @ marks a root that was chosen because no real root leads to the object. A and B each get
  // such a row with the other beneath, and the link back up is not drawn.
  EXPECT_EQ(prefixes, (std::vector<std::string>{"@__ A", "  |__ B", "@__ B", "  |__ A"}));
  const Result check = Cli({"check", path});
  EXPECT_EQ(check.status, 1);
  // The loop is reported once although it could be entered at either object, while the note about
  // the missing root comes for both.
  EXPECT_EQ(check.out,
            "loop: \"A\" > \"B\" > \"A\"\n"
            "\"A\": in a loop that no root reaches; shown as a root\n"
            "\"B\": in a loop that no root reaches; shown as a root\n");
}

TEST_F(CliTest, FindShowsControlCharactersInNamesEscaped) {
  // The file on disk has the raw control characters in its name, so the search must open it by the
  // unescaped name and escape it just for printing. The plain tabs left in the expected row
  // separate the columns.
  work.Write("a\tb\x1b[1m.tpl", "hello\r\n");
  Page("T\tAB\x1b]0;title\x07", "a\tb\x1b[1m.tpl");
  const Result r = Cli({"find", Save(), "hello"});
  EXPECT_EQ(r.status, kExitClean) << r.err;
  EXPECT_EQ(r.out, "T\\tAB\\x1B]0;title\\x07\ta\\tb\\x1B[1m.tpl\t1\n");
}

TEST_F(CliTest, CheckReportsEveryKindOfProblemOneLineEach) {
  work.Write("a.tpl", "page");
  Page("A", "a.tpl");
  Page("B", "missing.tpl");
  site.Add("F", "folder", "Folder");
  site.Add("X", "", "Gadget");
  // This is the fifth object added, after A, B, F and X, which gives "objects 1 and 5" in the
  // report.
  Page("A");
  site.Link("A", "B");
  site.Obj("A").AddChild("NOBODY");
  site.Obj("B").AddParent("X");
  // B and F form a loop, but A leads into it from outside. The loop is reported, yet neither
  // object is said to be shown as a root.
  site.Link("B", "F");
  site.Link("F", "B");
  const Result r = Cli({"check", Save()});
  EXPECT_EQ(r.status, kExitMessages);
  EXPECT_EQ(r.err, "");
  // The lines about single objects come first, then the duplicate name, then the loop. X and the
  // second A have an empty file name, which does not count as a missing source file.
  EXPECT_EQ(r.out,
            "\"A\": child \"NOBODY\" names no object\n"
            "\"B\": lists \"X\" as a parent, but \"X\" does not list it as a child\n"
            "\"B\": missing source file " +
                work.Path("missing.tpl") + "\n" + "\"F\": missing source file " + work.Path("folder") + "\n" +
                "\"X\": unknown type \"Gadget\"\n"
                "duplicate reference name \"A\": objects 1 and 5\n"
                "loop: \"B\" > \"F\" > \"B\"\n");
}

TEST_F(CliTest, CheckOfASoundSiteSaysNothing) {
  work.Write("a.tpl", "page");
  work.Write("news/b.tpl", "page");
  Page("A", "a.tpl");
  // The stored name uses a backslash, and must be found as b.tpl in the folder news.
  Page("B", "news\\b.tpl");
  site.Add("F", "news", "Folder");
  site.Link("A", "F");
  site.Link("F", "B");
  // B is now reached both directly and through F. Two ways to one object are not a loop, so the
  // check stays silent.
  site.Link("A", "B");
  const Result r = Cli({"check", Save()});
  EXPECT_EQ(r.status, kExitClean);
  EXPECT_EQ(r.out + r.err, "");
}

TEST_F(CliTest, ResaveUpgradesAVersion10FileAndSaysSoOnce) {
  const std::string old =
      "\"Tessarin\",1,0,0\r\n\"t\",\"s\",\"b\",#FALSE#,\"\",\"\",\"\"\r\n"
      "\"Page\",\"N\",\"a.tpl\",\"A\",\"\",0,0,0,\"\",#2026-01-03#,#00:00:00#,#00:00:00#,#00:00:00#,0,"
      "\"\"\r\n";
  const std::string path = work.Write("old.site", old);
  const Result kept = Cli({"--no-save", "resave", path});
  EXPECT_EQ(kept.status, kExitMessages);
  // The message about the old version is shown without saving too, but the file must keep its old
  // bytes.
  EXPECT_EQ(TempDir::Read(path), old);

  const Result r = Cli({"resave", path});
  EXPECT_EQ(r.status, kExitMessages);
  EXPECT_EQ(
      r.err,
      "tessarin: This is a Tessarin version 1.0 file. When you save this file, you will no longer be able "
      "to open it in Tessarin1.0\n");
  // The newer layout has one more stamp in front of the old ones. It is filled with zero, so
  // 2026-01-03 moves from first to second place. The site line gains two empty texts and two zeros
  // after "b".
  EXPECT_EQ(TempDir::Read(path),
            "\"Tessarin\",1,1,1\r\n\"t\",\"s\",\"b\",\"\",\"\",0,0,#FALSE#,\"\",\"\",\"\"\r\n"
            "\"Page\",\"N\",\"a.tpl\",\"A\",\"\",0,0,0,\"\",#00:00:00#,#2026-01-03#,#00:00:00#,"
            "#00:00:00#,#00:00:00#,0,\"\"\r\n");
  // The file is in the current layout now, so a second run has nothing to report.
  EXPECT_EQ(Cli({"resave", path}).status, kExitClean);
}

TEST_F(CliTest, ResaveTakesTheClearPasswordOutOfTheFile) {
  const std::string path = work.Write(
      "pw.site",
      "\"Tessarin\",1,1,1\r\n\"\",\"\",\"\",\"\",\"\",0,0,#TRUE#,\"me\",\"s3cret\",\"ftp.host\"\r\n");
  const Result r = Cli({"resave", path});
  EXPECT_EQ(r.status, kExitClean);
  EXPECT_EQ(TempDir::Read(path).find("s3cret"), std::string::npos);
  // Both halves count: the password has left the file, and it can be found under host and user.
  // Removing it without storing it would lose it.
  EXPECT_EQ(passwords.Lookup("ftp.host", "me").value_or(""), "s3cret");
}

TEST_F(CliTest, PartlyReadSiteIsListedButNeverWrittenBack) {
  Page("A");
  const std::string path = Save();
  // One blank line after the single object is enough to damage the file: it is taken for the start
  // of object no 2, which cannot be read, while A stays loaded.
  const std::string damaged = TempDir::Read(path) + "\r\n";
  work.Write("site.site", damaged);
  const Result list = Cli({"list", path});
  EXPECT_EQ(list.status, kExitMessages);
  EXPECT_NE(list.out.find("\tA\t"), std::string::npos);

  const Result r = Cli({"resave", path});
  EXPECT_EQ(r.status, kExitMessages);
  EXPECT_EQ(
      r.err,
      "tessarin: Error reading file. The line(s) associated with object no 2 may be corrupt. The rest of "
      "the file cannot be loaded\n"
      "tessarin: The site was only partly read, so it is not written back to " +
          path + ": the objects that could not be read would be lost.\n");
  EXPECT_EQ(TempDir::Read(path), damaged);
}

// Runs the program itself, which ends its process as soon as the command has run.
Result RunProgram(const std::vector<std::string>& args, const TempDir& work) {
  // Without the variable the binary is expected in the current folder.
  const char* bin = std::getenv("TESSARIN_BIN_DIR");
  const std::string cli = std::string(bin != nullptr ? bin : ".") + "/tessarin-cli";
  const std::string out = work.Path("program.out");
  const std::string err = work.Path("program.err");
  const pid_t pid = fork();
  if (pid == 0) {
    // The streams are redirected in the child alone, so the test's own output stays where it was.
    if (std::freopen(out.c_str(), "w", stdout) == nullptr ||
        std::freopen(err.c_str(), "w", stderr) == nullptr) {
      // Unlike exit, _exit does not flush the buffers or run the exit handlers that the child
      // inherited from the test process.
      _exit(127);
    }
    std::vector<char*> argv{const_cast<char*>(cli.c_str())};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    // execv finds the end of the arguments by this null pointer.
    argv.push_back(nullptr);
    execv(cli.c_str(), argv.data());
    // Reached just when execv fails. The child must end here, or it would go on as a second copy
    // of the test run.
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  // A program ended by a signal gives -1, which no normal exit status can equal.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, TempDir::Read(out), TempDir::Read(err)};
}

TEST_F(CliTest, TheProgramEndsWithTheSameStatusOutputMessagesAndSiteAsTheCommand) {
  // More output than one buffer of standard output holds, a command that writes the site
  // back and one that shows messages: the program run and the command run in this process
  // agree on every byte.
  for (int i = 0; i < 3000; ++i) Page("P" + std::to_string(i), "p" + std::to_string(i) + ".tpl");
  const std::string bigSite = Save("big.site");
  const std::string old =
      "\"Tessarin\",1,0,0\r\n\"t\",\"s\",\"b\",#FALSE#,\"\",\"\",\"\"\r\n"
      "\"Page\",\"N\",\"a.tpl\",\"A\",\"\",0,0,0,\"\",#2026-01-03#,#00:00:00#,#00:00:00#,#00:00:00#,0,"
      "\"\"\r\n";
  const std::vector<std::vector<std::string>> commands{
      {"list", bigSite}, {"resave", work.Path("old.site")}, {"list", work.Path("absent.site")}};
  for (const std::vector<std::string>& words : commands) {
    // Cli is handed the fixture's folder but the program is not, so the options file is named
    // outright. The fixed clock keeps the time of day out of the comparison.
    std::vector<std::string> args{"--options", app.Path("tessarin.ini"), "--now", "2026-12-01 10:00:00"};
    args.insert(args.end(), words.begin(), words.end());
    work.Write("old.site", old);
    const Result inProcess = Cli(args);
    const std::string written = TempDir::Read(work.Path("old.site"));
    // The in-process resave has just upgraded the file. The program must start from the same old
    // bytes, or it would find nothing to upgrade.
    work.Write("old.site", old);
    const Result program = RunProgram(args, work);
    EXPECT_EQ(program.status, inProcess.status) << words[0];
    EXPECT_EQ(program.out, inProcess.out) << words[0];
    EXPECT_EQ(program.err, inProcess.err) << words[0];
    EXPECT_EQ(TempDir::Read(work.Path("old.site")), written) << words[0];
    // Two runs that both wrote nothing would agree as well; this makes sure that the resave did
    // change the file.
    if (words[0] == "resave") {
      EXPECT_NE(written, old);
    }
    // Makes sure that the large listing really is large, as the comparison of more than one buffer
    // depends on it.
    if (words[1] == bigSite) {
      EXPECT_GT(program.out.size(), std::size_t{100000});
    }
  }
}

TEST_F(CliTest, SiteFileThatCannotBeReadAtAllExitsWithTwo) {
  // Three ways to fail: no file, a file with another program's name in its first field, and a file
  // of a newer main version.
  const std::string cases[] = {work.Path("absent.site"), work.Write("other.site", "\"Other\",1,1,1\r\n"),
                               work.Write("newer.site", "\"Tessarin\",2,0,0\r\n")};
  for (const std::string& path : cases) {
    const Result r = Cli({"list", path});
    EXPECT_EQ(r.status, kExitUsage) << path;
    EXPECT_EQ(r.out, "");
    // The program's name, the colon and the blank make 10 characters.
    EXPECT_EQ(r.err.substr(0, 10), "tessarin: ");
  }
}

TEST_F(CliTest, OptionsAndTypesFilesCanBeNamed) {
  site.Add("X", "", "Gadget");
  const std::string path = Save();
  EXPECT_EQ(Cli({"check", path}).out, "\"X\": unknown type \"Gadget\"\n");
  app.Write("gadget.typ",
            "\"Gadget\",\"gad\",\"\",\"\",\"\",\"\",#FALSE#,#FALSE#,#FALSE#,\"default.bmp\",0,\"\"\r\n");
  // The same site passes once the named types file defines Gadget, so the complaint came from the
  // types and not from the site.
  const Result typed = Cli({"--types", app.Path("gadget.typ"), "check", path});
  EXPECT_EQ(typed.status, kExitClean);
  EXPECT_EQ(typed.out + typed.err, "");

  const Result r = Cli({"--options", app.Path("none.ini"), "list", path});
  EXPECT_EQ(r.status, kExitMessages);
  EXPECT_EQ(r.err, "tessarin: Could not load the Tessarin Options from " + app.Path("none.ini") +
                       ". Using Defaults.\n");
  // Falling back to the defaults must not create the options file that was asked for.
  EXPECT_FALSE(std::filesystem::exists(app.Path("none.ini")));
}

TEST_F(CliTest, ClockComesFromNowOrElseSourceDateEpoch) {
  const std::string path = Save();
  // Both sources are given here, and the time from --now wins over the epoch value.
  const Result fixed = Cli({"--now", "2026-01-02 03:04:05", "clock", path}, "86400");
  EXPECT_EQ(fixed.out, "2026-01-02 03:04:05\nprogress\n");
  EXPECT_EQ(fixed.status, kExitClean);
  // Without --now the epoch value counts: 86400 seconds, one day after the start of 1970.
  EXPECT_EQ(Cli({"-q", "clock", path, "--loud"}, "86400").out, FormatIso(FromTimeT(86400)) + "\n");
}

}  // namespace
}  // namespace tessarin::cli
