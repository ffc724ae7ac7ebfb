#include "install/installresults.h"

#include <gtest/gtest.h>

#include "install/ftpwords.h"

namespace tessarin {

// A result in a failed expectation: its line.
inline void PrintTo(const FileResult& result, std::ostream* out) { *out << ResultLine(result); }
namespace {

using Kind = FileResult::Kind;

// How the FTP program's end settles the files of the script: lines 4 and 6 put /s/a and
// "/s/b c".
TEST(InstallResults, TheFtpProgramsErrorLinesSettleEachPut) {
  const std::vector<PendingPut> puts{{4, "/s/a", 10}, {6, "/s/b c", 20}};
  struct Case {
    const char* about;
    int status;
    std::string errors;
    std::vector<FileResult> settled;
  };
  const Case cases[] = {
      {"success", 0, "", {{Kind::Uploaded, "/s/a", 10, {}}, {Kind::Uploaded, "/s/b c", 20, {}}}},
      {"one put failed",
       1,
       std::string(kFtpSentUnencryptedLine) +
           "\nline 4: put /l/a /s/a: Access denied (550 Permission denied)\n",
       {{Kind::Failed, "/s/a", 0, "Access denied (550 Permission denied)"},
        {Kind::Uploaded, "/s/b c", 20, {}}}},
      {"a quoted remote path",
       1,
       "line 6: put \"/l/b c\" \"/s/b c\": Quote command returned error (550 x: y)\r\n",
       {{Kind::Uploaded, "/s/a", 10, {}},
        {Kind::Failed, "/s/b c", 0, "Quote command returned error (550 x: y)"}}},
      {"the login failed",
       1,
       "line 2: user web: Login denied (530 Login incorrect.)\n",
       {{Kind::Failed, "/s/a", 0, "line 2: user web: Login denied (530 Login incorrect.)"},
        {Kind::Failed, "/s/b c", 0, "line 2: user web: Login denied (530 Login incorrect.)"}}},
      {"a put and a line that is no put",
       1,
       "line 4: put /l/a /s/a: gone\nline 3: bin: odd\n",
       {{Kind::Failed, "/s/a", 0, "line 4: put /l/a /s/a: gone"},
        {Kind::Failed, "/s/b c", 0, "line 4: put /l/a /s/a: gone"}}},
      {"a refused script",
       2,
       "tessarin-ftp: /dev/fd/3: line 4: unknown command cd\n",
       {{Kind::Failed, "/s/a", 0, "tessarin-ftp: /dev/fd/3: line 4: unknown command cd"},
        {Kind::Failed, "/s/b c", 0, "tessarin-ftp: /dev/fd/3: line 4: unknown command cd"}}},
      {"no program ran",
       -1,
       "",
       {{Kind::Failed, "/s/a", 0, "Could not run ftp"}, {Kind::Failed, "/s/b c", 0, "Could not run ftp"}}},
  };
  for (const Case& c : cases) {
    InstallResults results;
    SettleFtpPuts(puts, c.status, c.errors, "Could not run ftp", results);
    EXPECT_EQ(results.files, c.settled) << c.about;
  }
}

TEST(InstallResults, OneLinePerFileAndTheSummary) {
  InstallResults results;
  results.files = {{Kind::Uploaded, "/s/a.htm", 1200000, {}},
                   {Kind::Deleted, "/s/old.htm", 0, {}},
                   {Kind::Failed, "/s/b.htm", 0, "Access denied (550 No)"},
                   {Kind::Uploaded, "/s/c.gif", 500000, {}}};
  results.took = std::chrono::milliseconds(2340);
  std::vector<std::string> lines;
  for (const FileResult& file : results.files) lines.push_back(ResultLine(file));
  EXPECT_EQ(lines, (std::vector<std::string>{"uploaded /s/a.htm (1200000 bytes)", "deleted /s/old.htm",
                                             "failed /s/b.htm: Access denied (550 No)",
                                             "uploaded /s/c.gif (500000 bytes)"}));
  EXPECT_EQ(SummaryLine(results), "Uploaded 2 files (1.7 MB) in 2.3 s, deleted 1, failed 1");
  EXPECT_EQ(SummaryLine(InstallResults{}), "Uploaded 0 files (0.0 MB) in 0.0 s, deleted 0, failed 0");
}

}  // namespace
}  // namespace tessarin
