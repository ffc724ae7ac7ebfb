/*
 * Checks the text side of FTP scripts: which strings may go into a script at all, how a word is
 * quoted so that it stays one word, and the exact command lines built from such words. Each test
 * compares plain strings and shares no state with the others.
 */
#include "install/ftpwords.h"

#include <gtest/gtest.h>

namespace tessarin {
namespace {

TEST(FtpWords, TextsThatCouldBreakOutOfALineOrAQuotedWordAreUnsafe) {
  struct Case {
    std::string text;
    bool safe;
  };
  // The byte e9 is negative where char is signed, so a bare "less than space" test would wrongly
  // refuse it. The nul text is given its length of 5, since a plain literal would end at the nul
  // and leave the safe word nul.
  const Case cases[] = {
      {"index.htm", true},
      {"my page.htm", true},
      {"dir\\page.htm", true},
      {"caf\xe9.htm", true},
      {"", true},
      {"a\r\nquit", false},
      {"a\nput /etc/passwd x", false},
      {"tab\there", false},
      {std::string("nul\0x", 5), false},
      {"del\x7f", false},
      {"esc\x1b[0m", false},
      {"say \"hi\"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsScriptSafe(c.text), c.safe) << c.text;
}

TEST(FtpWords, WordsThatNeedItAreQuotedWithQuotesAndFinalBackslashesEscaped) {
  const std::pair<std::string, std::string> cases[] = {
      {"/www/index.htm", "/www/index.htm"},
      {"/www/my page.htm", "\"/www/my page.htm\""},
      {"pa\\ss", "\"pa\\ss\""},
      {" lead", "\" lead\""},
      {"say \"hi\"", "\"say \\\"hi\\\"\""},
      {"end\\", "\"end\\\\\""},
      {"a\\\"b", "\"a\\\\\\\"b\""},
      {"tab\tx", "\"tab\tx\""},
      {"", "\"\""},
  };
  for (const auto& [text, word] : cases) EXPECT_EQ(FtpWord(text), word) << text;
}

TEST(FtpWords, LinesHaveTheClientsCommandForm) {
  EXPECT_EQ(FtpOpenLine("ftp.example.org"), "open ftp.example.org");
  EXPECT_EQ(FtpOpenLine("127.0.0.1 2121"), "open 127.0.0.1 2121");
  EXPECT_EQ(FtpUserLine("web", "s3cret"), "user web s3cret");
  EXPECT_EQ(FtpUserLine("web master", "two words"), "user \"web master\" \"two words\"");
  EXPECT_EQ(FtpModeLine(true), "bin");
  EXPECT_EQ(FtpModeLine(false), "ascii");
  EXPECT_EQ(FtpPutLine("/src/a b.htm", "/www/a b.htm"), "put \"/src/a b.htm\" \"/www/a b.htm\"");
  EXPECT_EQ(FtpPutLine("/src/a.htm", "/www/a.htm"), "put /src/a.htm /www/a.htm");
  EXPECT_EQ(FtpMkdirLine("/www/sub"), "mkdir /www/sub");
  EXPECT_EQ(FtpGetLine("/www/a.htm", "/src/a.htm"), "get /www/a.htm /src/a.htm");
  EXPECT_EQ(FtpMgetLine("/www/sub", "/src/sub"), "mget /www/sub/* /src/sub");
  EXPECT_EQ(FtpMgetLine("/www/my sub", "/src/sub"), "mget \"/www/my sub/*\" /src/sub");
}

}  // namespace
}  // namespace tessarin
