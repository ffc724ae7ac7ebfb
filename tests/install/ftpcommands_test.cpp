/*
 * Feeds script text and machine fields to the two parsers behind the FTP adapter and compares
 * commands, targets and error texts exactly. Several script tests prepend the same two login
 * lines, so the line under test is number 3. The password test builds its line with the
 * installer's own quoting and then parses it, which ties writer and reader together. The target
 * tests take the words of an open command and check protocol, host, port and the TLS switch.
 */
#include "ftp/ftpcommands.h"

#include <gtest/gtest.h>

#include "ftp/ftptarget.h"
#include "install/ftpwords.h"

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

// The installer's quoting read back: a password may hold any byte but a line break.
TEST(FtpScriptParser, AnyPasswordTheInstallerWritesReadsBackUnchanged) {
  // The awkward ones hold quotes, backslashes at the end or before a quote, blanks, and bytes
  // outside printable ASCII. An escape byte passes here, although the same byte in a mkdir path is
  // refused further down.
  const std::string passwords[] = {
      "plain",      "a\"b",      "\"", "\"\"",      "\\",         "a\\",     "a\\\"",    "\\\"\\",
      "C:\\dir\\x", "two words", " ",  "tab\there", "esc\x1b[0m", "caf\xe9", "ends\\\\",
  };
  for (const std::string& password : passwords) {
    ASSERT_TRUE(IsPasswordScriptSafe(password)) << password;
    const FtpScriptParse parse = ParseFtpScript("open host\r\n" + FtpUserLine("web", password) + "\r\n");
    // This has to hold before commands[1] is read, since a script with errors need not have a
    // second command.
    ASSERT_EQ(parse.errors, std::vector<std::string>{}) << password;
    EXPECT_EQ(parse.commands[1].words, (std::vector<std::string>{"web", password})) << password;
  }
  // The explicit length 3 keeps the NUL inside the string; without it the constructor would stop
  // after "a".
  for (const std::string& password : {std::string("a\nquit"), std::string("a\r"), std::string("a\0b", 3)})
    EXPECT_FALSE(IsPasswordScriptSafe(password));
}

TEST(FtpScriptParser, AcceptsAPortWordPlainLineEndsAndAnEmptyPassword) {
  const FtpScriptParse parse = ParseFtpScript("open 127.0.0.1 2121\nuser web\nput /a b\n");
  EXPECT_EQ(parse.errors, std::vector<std::string>{});
  ASSERT_EQ(parse.commands.size(), 3u);
  EXPECT_EQ(parse.commands[0].words, (std::vector<std::string>{"127.0.0.1", "2121"}));
  // A missing password yields one word, not a second empty one, so code that reads the words must
  // check their number.
  EXPECT_EQ(parse.commands[1].words, (std::vector<std::string>{"web"}));
}

TEST(FtpScriptParser, RefusesEveryMalformedOrDangerousLineWithItsNumber) {
  struct Case {
    std::string line;
    std::string error;
  };
  // Several cases fix which check wins: "|id" is no absolute path either, yet the pipe is what
  // gets reported. Verbs are case-sensitive, and a tab does not separate words but counts as a
  // control character.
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
      {"rename /www/a.htm /www/b.htm", "line 3: unknown command rename"},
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
      {"mkdir \"/a\x1b[0m\"", "line 3: the line holds a control character"},
      {"user web \"pass\rquit\"", "line 3: the line holds a control character"},
      {"open other", "line 3: open may only begin the script"},
      {"user x y", "line 3: user may only follow open"},
  };
  for (const Case& c : cases) {
    // The appended CR LF is the line's end, so the case that already ends in CR leaves one CR
    // inside the line and is refused. Comparing the whole list also proves that one bad line gives
    // one error.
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

TEST(FtpTarget, TheMachineFieldChoosesProtocolHostPortAndTls) {
  struct Case {
    std::vector<std::string> words;
    FtpProtocol protocol;
    std::string host;
    int port;
    bool insecure;
  };
  const Case cases[] = {
      {{"ftp.example.org"}, FtpProtocol::Ftp, "ftp.example.org", 0, false},
      {{"127.0.0.1", "2121"}, FtpProtocol::Ftp, "127.0.0.1", 2121, false},
      {{"ftp://example.org:2121"}, FtpProtocol::Ftp, "example.org", 2121, false},
      {{"ftps://example.org"}, FtpProtocol::Ftps, "example.org", 0, false},
      {{"ftps://127.0.0.1:990/", "tls-insecure"}, FtpProtocol::Ftps, "127.0.0.1", 990, true},
      {{"sftp://web-1.example.org:2222"}, FtpProtocol::Sftp, "web-1.example.org", 2222, false},
      {{"sftp://[::1]:2222"}, FtpProtocol::Sftp, "[::1]", 2222, false},
  };
  for (const Case& c : cases) {
    const FtpTarget target = ParseFtpTarget(c.words);
    EXPECT_EQ(target.error, "") << c.words[0];
    EXPECT_EQ(target.protocol, c.protocol) << c.words[0];
    EXPECT_EQ(target.host, c.host) << c.words[0];
    EXPECT_EQ(target.port, c.port) << c.words[0];
    EXPECT_EQ(target.tlsInsecure, c.insecure) << c.words[0];
  }
  // Only here does the 0 turn into a default: 22 for SFTP and 21 for FTPS.
  EXPECT_EQ(EffectivePort(ParseFtpTarget({"sftp://h"})), 22);
  EXPECT_EQ(EffectivePort(ParseFtpTarget({"ftps://h"})), 21);
}

TEST(FtpTarget, RefusesWhatNamesNoServer) {
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"host", "tls-insecure"}, "tls-insecure goes only with an ftps:// address"},
      {{"sftp://host", "tls-insecure"}, "tls-insecure goes only with an ftps:// address"},
      {{"host", "21x"}, "not a port number: 21x"},
      {{"host:70000"}, "not a port number in host:70000"},
      {{"ftp://host:2121", "2121"}, "not a port number: 2121"},
      {{"http://host"}, "not a host name: http://host"},
      {{"user@host"}, "not a host name: user@host"},
      {{"ftp://host/www"}, "not a host name: ftp://host/www"},
      {{"ftp://"}, "not a host name: ftp://"},
  };
  for (const auto& [words, error] : cases) EXPECT_EQ(ParseFtpTarget(words).error, error) << words[0];
}

}  // namespace
}  // namespace tessarin
