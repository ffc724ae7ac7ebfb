/*
 * Checks how the outcome of an installation is worked out from what an FTP program leaves behind,
 * and how it is put into words. The pending commands, the exit status and both output texts go
 * into SettleFtpPuts, which fills the results and returns which commands arrived;
 * ConfirmationIndex is tested alone for matching a single output line to its command. The later
 * tests format hand-made numbers as result, summary and progress lines. No FTP program runs here,
 * as the output texts are literals.
 */
#include "install/installresults.h"

#include <gtest/gtest.h>

#include "install/ftpwords.h"
#include "install/transferprogress.h"

namespace tessarin {

// A result in a failed expectation: its line.
inline void PrintTo(const FileResult& result, std::ostream* out) { *out << ResultLine(result); }
namespace {

using Kind = FileResult::Kind;

// How the FTP program's end settles the commands of the script: lines 4 and 6 put /s/a and
// "/s/b c", line 8 makes the folder /s/d, which has no line in the results.
TEST(InstallResults, TheFtpProgramsConfirmationsAndErrorLinesSettleEachCommand) {
  using Confirm = PendingPut::Confirm;
  // The folder still takes a place in the returned vector, so each case below expects three
  // arrival flags but only two file results.
  const std::vector<PendingPut> puts{{4, "/s/a", 10, Kind::Uploaded, Confirm::Sent},
                                     {6, "/s/b c", 20, Kind::Uploaded, Confirm::Sent},
                                     {8, "/s/d", 0, Kind::Uploaded, Confirm::Made, false}};
  const std::string sentA = "sent /l/a to /s/a (10 bytes)\n";
  const std::string sentB = "sent /l/b c to /s/b c (20 bytes)\n";
  const FileResult uploadedA{Kind::Uploaded, "/s/a", 10, {}};
  const FileResult uploadedB{Kind::Uploaded, "/s/b c", 20, {}};
  // A failed file reports 0 bytes, not the size its command was queued with.
  const auto failedA = [](const std::string& reply) { return FileResult{Kind::Failed, "/s/a", 0, reply}; };
  const auto failedB = [](const std::string& reply) { return FileResult{Kind::Failed, "/s/b c", 0, reply}; };
  const std::string login = "line 2: user web: Login denied (530 Login incorrect.)";
  const std::string refused = "tessarin-ftp: bash: line 4: unknown command cd";
  struct Case {
    const char* about;
    int status;
    std::string output;
    std::string errors;
    std::string whyAll;
    std::vector<FileResult> settled;
    std::vector<bool> arrived;
  };
  const Case cases[] = {
      {"success", 0, "", "", "", {uploadedA, uploadedB}, {true, true, true}},
      {"one put failed, the rest confirmed",
       1,
       "made /s/d\n" + sentB,
       std::string(kFtpSentUnencryptedLine) +
           "\nline 4: put /l/a /s/a: Access denied (550 Permission denied)\n",
       "FTP failed",
       {failedA("Access denied (550 Permission denied)"), uploadedB},
       {false, true, true}},
      {"a quoted remote path fails, the run stopped before the folder",
       1,
       sentA,
       "line 6: put \"/l/b c\" \"/s/b c\": Quote command returned error (550 x: y)\r\n",
       "FTP failed",
       {uploadedA, failedB("Quote command returned error (550 x: y)")},
       {true, false, false}},
      {"cancelled after the first file, a line half written",
       -2,
       sentA + "sent /l/b c to /s/b",
       "",
       "cancelled",
       {uploadedA, failedB("not sent: cancelled")},
       {true, false, false}},
      {"the login failed",
       1,
       "",
       login,
       "FTP failed",
       {failedA("not sent: " + login), failedB("not sent: " + login)},
       {false, false, false}},
      {"a put failed and a line that is no command of the list",
       1,
       sentB,
       "line 4: put /l/a /s/a: gone\nline 3: bin: odd\n",
       "FTP failed",
       {failedA("gone"), uploadedB},
       {false, true, false}},
      {"another FTP program, which confirms nothing",
       1,
       "226 Transfer complete\nsent /l/b c\n",
       "line 4: put /l/a /s/a: gone\n",
       "FTP failed (exit status 1)",
       {failedA("gone"), failedB("not sent: FTP failed (exit status 1)")},
       {false, false, false}},
      {"a refused script",
       2,
       "",
       refused,
       "FTP failed",
       {failedA("not sent: " + refused), failedB("not sent: " + refused)},
       {false, false, false}},
      {"no program ran",
       -1,
       "",
       "",
       "Could not run ftp",
       {failedA("not sent: Could not run ftp"), failedB("not sent: Could not run ftp")},
       {false, false, false}},
  };
  for (const Case& c : cases) {
    InstallResults results;
    // The flags come back in the order of puts, and a fresh InstallResults for each case keeps
    // files from piling up across cases.
    EXPECT_EQ(SettleFtpPuts(puts, c.status, c.output, c.errors, c.whyAll, results), c.arrived) << c.about;
    EXPECT_EQ(results.files, c.settled) << c.about;
  }
}

// Each line names the remote path of the command it confirms, with the word of its kind;
// a local path may hold the words that part the two.
TEST(InstallResults, AnOutputLineConfirmsTheCommandOfItsPathAndKind) {
  using Confirm = PendingPut::Confirm;
  // The second path contains " to " and the fourth " into ", the same words that separate the two
  // paths on an output line. The last command has Confirm::None, so no output line may confirm it.
  const std::vector<PendingPut> puts{{3, "/s/a", 1, Kind::Uploaded, Confirm::Sent},
                                     {4, "/s/x to /s/y", 1, Kind::Uploaded, Confirm::Sent},
                                     {5, "/s/d", 0, Kind::Uploaded, Confirm::Made, false},
                                     {6, "/s/g into h", 0, Kind::Uploaded, Confirm::Got},
                                     {7, "/s/old", 0, Kind::Deleted, Confirm::Deleted},
                                     {8, "/s/all", 0, Kind::Uploaded, Confirm::None, false}};
  const ConfirmationIndex index(puts);
  const std::pair<const char*, std::vector<std::size_t>> cases[] = {
      {"sent /l/a to /s/a (1 bytes)", {0}},
      {"sent /l/a to /s/a", {0}},
      {"sent /l/a to b to /s/a (1 bytes)", {0}},
      {"sent /l/x to /s/y to /s/x to /s/y (1 bytes)", {1}},
      {"made /s/d", {2}},
      {"got /s/g into h into /l/g into h", {3}},
      {"deleted /s/old", {4}},
      {"made /s/a", {}},
      {"deleted /s/a", {}},
      {"sent /l/a", {}},
      {"sent /l/a to /s/ab (1 bytes)", {}},
      {"got /s/all into /l/all", {}},
      {"226 Transfer complete", {}},
  };
  for (const auto& [line, confirmed] : cases) EXPECT_EQ(index.Confirmed(line), confirmed) << line;
}

TEST(InstallResults, OneLinePerFileAndTheSummary) {
  InstallResults results;
  results.files = {{Kind::Uploaded, "/s/a.htm", 1200000, {}},
                   {Kind::Deleted, "/s/old.htm", 0, {}},
                   {Kind::Failed, "/s/b.htm", 0, "Access denied (550 No)"},
                   {Kind::Uploaded, "/s/c.gif", 500000, {}}};
  // 2340 ms is shown as 2.3 s. The sizes add up to 1200000 + 500000 = 1700000 bytes, shown as 1.7
  // MB, so a megabyte is a million bytes here.
  results.took = std::chrono::milliseconds(2340);
  std::vector<std::string> lines;
  for (const FileResult& file : results.files) lines.push_back(ResultLine(file));
  EXPECT_EQ(lines, (std::vector<std::string>{"uploaded /s/a.htm (1200000 bytes)", "deleted /s/old.htm",
                                             "failed /s/b.htm: Access denied (550 No)",
                                             "uploaded /s/c.gif (500000 bytes)"}));
  EXPECT_EQ(SummaryLine(results), "Uploaded 2 files (1.7 MB) in 2.3 s, deleted 1, failed 1");
  EXPECT_EQ(SummaryLine(InstallResults{}), "Uploaded 0 files (0.0 MB) in 0.0 s, deleted 0, failed 0");
}

TEST(InstallResults, TheProgressLineSaysFilesBytesTheLastFileAndTheRate) {
  using std::chrono::milliseconds;
  struct Case {
    std::size_t done, total;
    long long doneBytes, totalBytes;
    milliseconds elapsed;
    const char* line;
  };
  // The first case has no elapsed time and must give a rate of 0.0 instead of dividing by zero. In
  // the second, 150000 bytes in half a second are 300000 a second, hence 0.3 MB/s, while the 0.15
  // MB done is shown as 0.1.
  const Case cases[] = {
      {0, 300, 0, 2400000, milliseconds(0), "0 of 300 files, 0.0 of 2.4 MB, /s/a.htm, 0.0 MB/s"},
      {12, 300, 150000, 2400000, milliseconds(500), "12 of 300 files, 0.1 of 2.4 MB, /s/a.htm, 0.3 MB/s"},
      {300, 300, 2400000, 2400000, milliseconds(1200), "300 of 300 files, 2.4 of 2.4 MB, /s/a.htm, 2.0 MB/s"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TransferProgressLine(c.done, c.total, c.doneBytes, c.totalBytes, "/s/a.htm", c.elapsed),
              c.line);
  }
}

}  // namespace
}  // namespace tessarin
