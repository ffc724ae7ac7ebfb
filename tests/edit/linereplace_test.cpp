/*
 * Checks line search and line replacement on texts in memory, with no files involved. Both
 * functions must agree on what a line is: CR LF, a lone LF and a lone CR each end one, and
 * matching respects case.
 */
#include "edit/linereplace.h"

#include <gtest/gtest.h>

namespace tessarin {
namespace {

TEST(FirstLineContaining, CountsLinesOfEveryEndingAndComparesExactly) {
  struct Case {
    std::string contents, text;
    int line;
  };
  const Case cases[] = {
      {"match here\r\n", "match", 1},
      {"a\r\nb\nmatch", "match", 3},
      {"a\n\nx match x\nmatch\n", "match", 3},
      {"Match\r\n", "match", 0},
      {"", "match", 0},
      {"anything\n", "", 0},
      {"ma\ntch\n", "ma\ntch", 0},
      {std::string("bin\0ary match\n", 14), "match", 1},
      {"a\rb\rmatch\r", "match", 3},
      {"a\r\r\nmatch", "match", 3},
  };
  for (const Case& c : cases) EXPECT_EQ(FirstLineContaining(c.contents, c.text), c.line) << c.contents;
}

TEST(ReplaceFirstInEachLine, ReplacesTheFirstOccurrencePerLineAndWritesCrLf) {
  struct Case {
    std::string contents, find, replacement, expected;
    int lines;
  };
  // An inserted text isn't searched again, so "cat" becomes "catcat" once and doesn't grow
  // further.
  const Case cases[] = {
      {"cat cat\n", "cat", "dog", "dog cat\r\n", 1},
      {"cat\r\nno\ncat", "cat", "dog", "dog\r\nno\r\ndog\r\n", 2},
      {"a cat b\n", "cat", "", "a  b\r\n", 1},
      {"cat\n", "cat", "catcat", "catcat\r\n", 1},
      {"no match\n", "cat", "dog", "no match\r\n", 0},
      {"cat\n", "", "dog", "", 0},
      {"CAT\n", "cat", "dog", "CAT\r\n", 0},
      {"x\n\ncat\n", "cat", "dog", "x\r\n\r\ndog\r\n", 1},
      {"cat cat\rcat\r", "cat", "dog", "dog cat\r\ndog\r\n", 2},
      {"cat\r\r\ncat", "cat", "dog", "dog\r\n\r\ndog\r\n", 2},
  };
  for (const Case& c : cases) {
    const ReplacedLines result = ReplaceFirstInEachLine(c.contents, c.find, c.replacement);
    EXPECT_EQ(result.NoOfReplaced, c.lines) << c.contents;
    // With no line replaced the contents aren't compared, so the expected text of those rows has
    // no effect.
    if (c.lines > 0) {
      EXPECT_EQ(result.contents, c.expected) << c.contents;
    }
  }
}

}  // namespace
}  // namespace tessarin
