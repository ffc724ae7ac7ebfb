#include "ftp/ftpcommands.h"

#include <gtest/gtest.h>

#include "ftp/ftpadapter.h"

namespace tessarin {
namespace {

const std::string kLogin = "open host\r\nuser web \"pass word\"\r\n";

TEST(FtpScriptParser, ReadsEveryCommandTheInstallerWritesWithItsQuoting) {
  const FtpScriptParse parse =
      ParseFtpScript(kLogin +
                     "bin\r\nmkdir /www/sub\r\n"
                     "ascii\r\nput \"/src/my page.htm\" \"/www/my page.htm\"\r\n"
                     "get /www/a.htm /src/a.htm\r\nmget /www/sub/* /src/sub\r\nquit\r\n");
  ASSERT_EQ(parse.errors, std::vector<std::string>{});
  std::vector<std::pair<std::string, std::vector<std::string>>> got;
  for (const FtpCommand& command : parse.commands) got.emplace_back(FtpVerbName(command.verb), command.words);
  EXPECT_EQ(got, (std::vector<std::pair<std::string, std::vector<std::string>>>{
                     {"open", {"host"}},
                     {"user", {"web", "pass word"}},
                     {"bin", {}},
                     {"mkdir", {"/www/sub"}},
                     {"ascii", {}},
                     {"put", {"/src/my page.htm", "/www/my page.htm"}},
                     {"get", {"/www/a.htm", "/src/a.htm"}},
                     {"mget", {"/www/sub/*", "/src/sub"}},
                     {"quit", {}},
                 }));
  EXPECT_EQ(parse.commands[5].line, 6);
}

TEST(FtpScriptParser, AcceptsAPortWordPlainLineEndsAndAnEmptyPassword) {
  const FtpScriptParse parse = ParseFtpScript("open 127.0.0.1 2121\nuser web\nput /a b\n");
  EXPECT_EQ(parse.errors, std::vector<std::string>{});
  ASSERT_EQ(parse.commands.size(), 3u);
  EXPECT_EQ(parse.commands[0].words, (std::vector<std::string>{"127.0.0.1", "2121"}));
  EXPECT_EQ(parse.commands[1].words, (std::vector<std::string>{"web"}));
}

TEST(FtpScriptParser, RefusesEveryMalformedOrDangerousLineWithItsNumber) {
  struct Case {
    std::string line;
    std::string error;
  };
  const Case cases[] = {
      {"!sh", "line 3: a shell escape (\"!\") is refused"},
      {"  !id > /tmp/x", "line 3: a shell escape (\"!\") is refused"},
      {"put |id /www/x", "line 3: a local name beginning with \"|\" would run a command"},
      {"put \"|cat ftp.tmp > /tmp/stolen #\" /x",
       "line 3: a local name beginning with \"|\" would run a command"},
      {"get /www/x |sh", "line 3: a local name beginning with \"|\" would run a command"},
      {"mget /www/* |sh", "line 3: a local name beginning with \"|\" would run a command"},
      {"put - /www/x", "line 3: the local name - is not an absolute path"},
      {"put src/a.htm /www/a.htm", "line 3: the local name src/a.htm is not an absolute path"},
      {"delete /www/index.htm", "line 3: unknown command delete"},
      {"PUT /a /b", "line 3: unknown command PUT"},
      {"$macro", "line 3: unknown command $macro"},
      {"", "line 3: the line is empty"},
      {"put /a", "line 3: wrong number of words for put"},
      {"put /a /b /c", "line 3: wrong number of words for put"},
      {"bin now", "line 3: wrong number of words for bin"},
      {"mkdir \"\"", "line 3: an empty word for mkdir"},
      {"put \"/a b /x", "line 3: a quoted word is not closed"},
      {"put \"/a\"b /x", "line 3: a quoted word runs on after its closing quote"},
      {"put /a\"b /x", "line 3: a double quote stands inside a word"},
      {"put /a\t/b", "line 3: the line holds a control character"},
      {"put /a /b\r", "line 3: the line holds a control character"},
      {"open other", "line 3: open may only begin the script"},
      {"user x y", "line 3: user may only follow open"},
  };
  for (const Case& c : cases) {
    const FtpScriptParse parse = ParseFtpScript(kLogin + c.line + "\r\n");
    EXPECT_EQ(parse.errors, std::vector<std::string>{c.error}) << c.line;
  }
}

TEST(FtpScriptParser, TheLoginMustOpenTheScriptAndQuitMustEndIt) {
  EXPECT_EQ(ParseFtpScript("").errors, (std::vector<std::string>{"line 1: the script must begin with open"}));
  EXPECT_EQ(ParseFtpScript("open host\r\n").errors,
            (std::vector<std::string>{"line 2: user must follow open"}));
  EXPECT_EQ(
      ParseFtpScript("user a b\r\nopen host\r\n").errors,
      (std::vector<std::string>{"line 1: the script must begin with open", "line 2: user must follow open"}));
  EXPECT_EQ(ParseFtpScript(kLogin + "quit\r\nbin\r\n").errors,
            (std::vector<std::string>{"line 3: quit may only end the script"}));
}

TEST(FtpScriptParser, EveryBadLineIsReportedNotOnlyTheFirst) {
  const FtpScriptParse parse = ParseFtpScript(kLogin + "!a\r\nbin\r\n!b\r\n");
  EXPECT_EQ(parse.errors, (std::vector<std::string>{"line 3: a shell escape (\"!\") is refused",
                                                    "line 5: a shell escape (\"!\") is refused"}));
}

TEST(FailedClientLines, PicksServerRefusalsAndTheClientsOwnComplaints) {
  const std::string output =
      "Connected to 127.0.0.1.\n220 Welcome\r\n331 User web OK. Password required\n"
      "530-Login authentication failed\n530 Login authentication failed\nLogin failed.\n"
      "200 TYPE is now 8-bit binary\nNot connected.\nlocal: /src/x.gif: No such file or directory\n"
      "ftp: Can't connect to `127.0.0.1:1': Connection refused\n553 Can't open that file\n"
      "local: /src/a.gif remote: /www/a.gif\n4000 bytes sent\n150 Accepted data connection\n226 File "
      "successfully transferred";
  EXPECT_EQ(FailedClientLines(output),
            (std::vector<std::string>{
                "530-Login authentication failed", "530 Login authentication failed", "Login failed.",
                "Not connected.", "local: /src/x.gif: No such file or directory",
                "ftp: Can't connect to `127.0.0.1:1': Connection refused", "553 Can't open that file"}));
  EXPECT_EQ(FailedClientLines("220 ok\n226 done\n"), std::vector<std::string>{});
}

}  // namespace
}  // namespace tessarin
