// Two runs of the batch command on one site, in two processes.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <thread>
#include <vector>

#include "cli/cli.h"
#include "generate/commands.h"
#include "store/sitefile.h"
#include "store/uselock.h"
#include "support/bmp.h"
#include "support/clirun.h"
#include "support/tempdir.h"
#include "support/testsite.h"

namespace tessarin::cli {
namespace {

using namespace std::chrono_literals;
using testing_support::CliResult;
using testing_support::TempDir;
using testing_support::TestSite;

// The stamp the marking runs receive through --now. It lies after kBefore, so a date a run wrote
// and a date it left alone can't be confused.
constexpr char kNow[] = "2026-12-20 10:30:00";
const DateTime kBefore = MakeDateTime(2026, 12, 1);

// The pipes between the test and a held-mark run in the other process.
int readFd = -1;    // held-mark writes one byte here when it has read the site
int resumeFd = -1;  // and reads one byte here before it writes the site back

// mark-updated that stops between reading the site and writing it back.
int RunHeldMark(Run& run) {
  // Changes the date in memory alone: until WriteBack the site file on disk still holds the old
  // one.
  MarkUpdatedCmd(run.state, run.args);
  char byte = 'r';
  // The read blocks until FinishHeldMark sends its byte. If the test ends first, read returns 0
  // and the run exits with 1 without writing.
  if (write(readFd, &byte, 1) != 1 || read(resumeFd, &byte, 1) != 1) return 1;
  run.WriteBack();
  return 0;
}
const Command kHeldMark{"held-mark", "REF...", "test", 1, -1, {}, RunHeldMark};
const CommandTable kHeldTable{{kHeldMark, SiteFile::Needed}};

// mark-updated whose site file another program, which takes no lock, replaces before the
// run writes the site back.
std::string replacement;  // what the other program writes
int RunOvertakenMark(Run& run) {
  MarkUpdatedCmd(run.state, run.args);
  const std::string other = run.siteFile + ".other";
  if (std::FILE* file = std::fopen(other.c_str(), "wb")) {
    std::fputs(replacement.c_str(), file);
    std::fclose(file);
  }
  // The rename puts a different file under the site's name in one step, while the run still holds
  // what it read from the earlier one.
  std::filesystem::rename(other, run.siteFile);
  run.WriteBack();
  return 0;
}
const Command kOvertakenMark{"overtaken-mark", "REF...", "test", 1, -1, {}, RunOvertakenMark};
const CommandTable kOvertakenTable{{kOvertakenMark, SiteFile::Needed}};

class SiteLockTest : public ::testing::Test {
 protected:
  SiteLockTest() {
    // The types row below names default.bmp. On a file system that tells case apart, the two
    // spellings are two files, so both are written.
    app.Write("default.bmp", testing_support::BmpBytes(16, 16));
    app.Write("Default.bmp", testing_support::BmpBytes(16, 16));
    app.Write(
        "types.typ",
        "\"Page\",\"tpl\",\"none\",\"none\",\"htm\",\"\",#FALSE#,#FALSE#,#TRUE#,\"default.bmp\",0,\"\"\r\n");
    app.Write("tessarin.ini", "\"" + app.Path("types.typ") + "\",\"ftp\",#TRUE#,#TRUE#,#FALSE#\r\n");
    TestSite site;
    for (const char* ref : {"HOME", "ABOUT"})
      site.Add(ref, std::string(ref) + ".tpl", "Page").Updated = kBefore;
    MemoryPasswordStore none;
    sitePath = work.Path("site.site");
    // ASSERT_EQ can't be used here, because it returns from the function and a constructor doesn't
    // allow that form of return.
    EXPECT_EQ(CloseFile(site.state, sitePath, none), SaveOutcome::Saved);
  }

  CliResult Cli(const std::vector<std::string>& args, std::chrono::milliseconds wait) {
    return testing_support::RunCliCaptured(args, app.Path(), passwords, nullptr, Commands(), wait);
  }

  // Starts `held-mark SITE REF` in a child process and returns when it has read the site.
  void StartHeldMark(const std::string& ref) {
    // A pipe carries bytes one way, so the signal that the site was read and the signal to go on
    // need one each.
    int readPipe[2];
    int resumePipe[2];
    ASSERT_EQ(pipe(readPipe), 0);
    ASSERT_EQ(pipe(resumePipe), 0);
    child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // Each side closes the ends it doesn't use. If the child kept its copy of resumePipe[1], its
      // own read could never see end of file after the test had gone.
      close(readPipe[0]);
      close(resumePipe[1]);
      readFd = readPipe[1];
      resumeFd = resumePipe[0];
      MemoryPasswordStore none;
      const CliResult r = testing_support::RunCliCaptured({"--now", kNow, "held-mark", sitePath, ref},
                                                          app.Path(), none, nullptr, kHeldTable);
      // _exit leaves at once. A return from here would let the child carry on through the test
      // program as a second copy of it.
      _exit(r.status);
    }
    // With the parent's copy of the write end closed, a child that dies early makes the read below
    // return 0 instead of blocking for good.
    close(readPipe[1]);
    close(resumePipe[0]);
    resume = resumePipe[1];
    char byte = 0;
    ASSERT_EQ(read(readPipe[0], &byte, 1), 1) << "the held run ended before it read the site";
    close(readPipe[0]);
  }

  // Lets the held run write the site back and returns its exit status.
  int FinishHeldMark() {
    // Call once after StartHeldMark. Waiting for the child means its write has ended before the
    // caller looks at the site; -1 stands for a child that didn't exit normally, such as one
    // killed by a signal.
    const char byte = 'g';
    EXPECT_EQ(write(resume, &byte, 1), 1);
    close(resume);
    int status = 0;
    EXPECT_EQ(waitpid(child, &status, 0), child);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  DateTime Updated(const std::string& ref) {
    // Loads the site from disk into a fresh state, so the result is what the runs saved and not
    // something kept in memory.
    TestSite reread;
    MemoryPasswordStore none;
    EXPECT_EQ(OpenFile(reread.state, sitePath, none).outcome, OpenOutcome::Loaded);
    return reread.Obj(ref).Updated;
  }

  TempDir app;
  TempDir work;
  MemoryPasswordStore passwords;
  std::string sitePath;
  pid_t child = -1;
  int resume = -1;
};

TEST_F(SiteLockTest, SecondRunWaitsForTheFirstAndBothChangesAreKept) {
  StartHeldMark("HOME");
  // The first run goes on a moment after the second has started and found the site in use.
  std::thread release([&] {
    // 300 ms is well within the 10 s the second run may wait. Should that run start late and find
    // the site free, the checks below still hold.
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(FinishHeldMark(), kExitClean);
  });
  const CliResult second = Cli({"--now", kNow, "mark-updated", sitePath, "ABOUT"}, 10s);
  release.join();
  EXPECT_EQ(second.status, kExitClean) << second.err;
  DateTime now = 0;
  ASSERT_TRUE(ParseIso(kNow, now));
  // HOME is the telling one: had the second run read the site before the first wrote it, its own
  // write would have put HOME back to kBefore.
  EXPECT_EQ(Updated("HOME"), now);
  EXPECT_EQ(Updated("ABOUT"), now);
}

TEST_F(SiteLockTest, RunThatWaitsInVainSaysTheSiteIsInUseAndExitsWithTwo) {
  const std::string before = TempDir::Read(sitePath);
  StartHeldMark("HOME");
  // The held run is released further down on this same thread, so the 100 ms must run out.
  const CliResult second = Cli({"--now", kNow, "mark-updated", sitePath, "ABOUT"}, 100ms);
  EXPECT_EQ(second.status, kExitUsage);
  EXPECT_EQ(second.err, "tessarin: The site " + sitePath + " is in use by another run. Nothing was done.\n");
  EXPECT_EQ(second.out, "");
  EXPECT_EQ(TempDir::Read(sitePath), before);
  EXPECT_EQ(FinishHeldMark(), kExitClean);
  EXPECT_EQ(Updated("ABOUT"), kBefore);
  // The lock ends with the run that held it, so even a short wait is enough now.
  EXPECT_EQ(Cli({"list", sitePath}, 100ms).status, kExitClean);
}

TEST_F(SiteLockTest, LockFileSitsBesideTheFileALinkNamesAndFitsANameLimit) {
  const std::string real = work.Write("real/site.site", TempDir::Read(sitePath));
  const std::string link = work.Path("link.site");
  ASSERT_EQ(symlink(real.c_str(), link.c_str()), 0);
  EXPECT_EQ(UseLockPath(link), work.Path("real/.site.site.lock"));
  EXPECT_EQ(UseLockPath("plain.site"), ".plain.site.lock");
  const std::string longName(250, 'n');
  // The dot and ".lock" add 6 characters: 250 + 6 = 256 would pass the usual limit of 255 for one
  // name. Cut to 249, the name comes to 1 + 249 + 5 = 255.
  EXPECT_EQ(UseLockPath("/d/" + longName), "/d/." + std::string(249, 'n') + ".lock");
  EXPECT_EQ(Cli({"list", link}, 100ms).status, kExitClean);
  EXPECT_TRUE(std::filesystem::exists(work.Path("real/.site.site.lock")));
  EXPECT_FALSE(std::filesystem::exists(work.Path(".link.site.lock")));
}

TEST_F(SiteLockTest, LinkInPlaceOfTheLockFileRefusesTheRun) {
  const std::string outside = work.Path("elsewhere");
  // The link's target doesn't exist, so opening the lock file through the link with leave to
  // create would make "elsewhere"; its absence is checked below.
  ASSERT_EQ(symlink(outside.c_str(), work.Path(".site.site.lock").c_str()), 0);
  const CliResult r = Cli({"mark-updated", sitePath, "HOME"}, 100ms);
  EXPECT_EQ(r.status, kExitUsage);
  EXPECT_EQ(r.err.rfind("tessarin: The site " + sitePath + " cannot be locked (", 0), 0u) << r.err;
  EXPECT_FALSE(std::filesystem::exists(outside));
  EXPECT_EQ(Updated("HOME"), kBefore);
}

TEST_F(SiteLockTest, MissingSiteFileLeavesNoLockFile) {
  const CliResult r = Cli({"list", work.Path("typo.site")}, 100ms);
  EXPECT_EQ(r.status, kExitUsage);
  EXPECT_FALSE(std::filesystem::exists(work.Path(".typo.site.lock")));
}

TEST_F(SiteLockTest, RunWhoseSiteFileWasReplacedMeanwhileDoesNotWriteItBack) {
  // One line more than the file the run read, so the final comparison can tell this text from both
  // the old site and the run's own version.
  replacement = TempDir::Read(sitePath) + "\"written by another program\"\r\n";
  const CliResult r = testing_support::RunCliCaptured({"--now", kNow, "overtaken-mark", sitePath, "HOME"},
                                                      app.Path(), passwords, nullptr, kOvertakenTable);
  EXPECT_EQ(r.status, kExitMessages);
  EXPECT_EQ(r.err, "tessarin: The site file " + sitePath +
                       " was changed by another program while this run worked on it, so it is not written "
                       "back: that program's changes would be lost.\n");
  EXPECT_EQ(TempDir::Read(sitePath), replacement);
}

TEST_F(SiteLockTest, TwentyTypeAddRunsAtOnceKeepEveryTypeOrSayWhy) {
  // Each run reads the types file, adds one row and writes the whole file, so two runs that
  // overlapped without a lock could lose a row.
  constexpr int kRuns = 20;
  const std::string types = app.Path("types.typ");
  std::vector<pid_t> children;
  for (int i = 0; i < kRuns; ++i) {
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      MemoryPasswordStore none;
      const std::string name = "T" + std::to_string(i);
      const CliResult r = testing_support::RunCliCaptured({"--types", types, "type-add", name, "ext=" + name},
                                                          app.Path(), none, nullptr, Commands(), 30s);
      // The child's memory is its own, so its messages reach the parent through a file.
      if (std::FILE* err = std::fopen(work.Path(name + ".err").c_str(), "wb")) {
        std::fputs(r.err.c_str(), err);
        std::fclose(err);
      }
      _exit(r.status);
    }
    children.push_back(pid);
  }
  std::vector<int> statuses;
  // Waiting in the order of starting keeps statuses[i] matched with type Ti, whichever child ends
  // first.
  for (const pid_t pid : children) {
    int status = 0;
    EXPECT_EQ(waitpid(pid, &status, 0), pid);
    statuses.push_back(WIFEXITED(status) ? WEXITSTATUS(status) : -1);
  }
  const std::string kept = TempDir::Read(types);
  for (int i = 0; i < kRuns; ++i) {
    const std::string name = "T" + std::to_string(i);
    SCOPED_TRACE(name);
    // Name and extension are equal, so run 1 looks for "T1","T1"; the closing quotes keep it from
    // matching T10. A run whose type is absent must have failed and left a message.
    if (kept.find("\"" + name + "\",\"" + name + "\"") != std::string::npos) {
      EXPECT_EQ(statuses[static_cast<std::size_t>(i)], kExitClean) << TempDir::Read(work.Path(name + ".err"));
    } else {
      EXPECT_NE(statuses[static_cast<std::size_t>(i)], kExitClean);
      EXPECT_NE(TempDir::Read(work.Path(name + ".err")), "");
    }
  }
  EXPECT_EQ(kept.find("\"Page\""), 0u);
}

}  // namespace
}  // namespace tessarin::cli
