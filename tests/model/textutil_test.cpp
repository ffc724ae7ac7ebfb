/*
 * Checks the text helpers with tables of inputs and expected results: two kinds of replacement and
 * the splitting of paths. ReplaceStr looks for fixed text and respects case, while ReplacePattern
 * ignores case and knows a star at either end of the pattern. The two also differ in how they
 * treat text they have just inserted, which is what many of the rows pin down.
 */
#include "model/textutil.h"

#include <gtest/gtest.h>

#include <ostream>

namespace tessarin {
namespace {

struct ReplaceCase {
  const char* text;
  const char* find;
  const char* replacement;
  const char* expected;
};

// GoogleTest finds this function through the namespace of its argument and uses it to name the
// failing case, so it must stay beside the struct.
void PrintTo(const ReplaceCase& c, std::ostream* os) {
  *os << "ReplaceStr(\"" << c.text << "\", \"" << c.find << "\", \"" << c.replacement << "\")";
}

class ReplaceStrTable : public testing::TestWithParam<ReplaceCase> {};

TEST_P(ReplaceStrTable, GivesTheListedResult) {
  const ReplaceCase& c = GetParam();
  EXPECT_EQ(ReplaceStr(c.text, c.find, c.replacement), c.expected);
}

// The relation between the two texts decides how often a match is replaced. If the replacement
// lies inside the searched text, as an empty one does, only the first match changes: abab with ab
// to a gives aab. If the searched text lies inside the replacement, the search goes on after the
// insert and so comes to an end. Otherwise it starts again from the front: aaa with aa to ba gives
// baa and then bba.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReplaceStrTable,
    testing::Values(ReplaceCase{"say \"hi\" \"there\"", "\"", "'", "say 'hi' 'there'"},  // every quote
                    ReplaceCase{"a-b-c", "-", "", "ab-c"},                               // empty: first only
                    ReplaceCase{"a    b  c", "  ", " ", "a   b  c"},                     // first pair only
                    ReplaceCase{"%t% and %t%", "%t%", "Home", "Home and Home"},          // field, value apart
                    ReplaceCase{"%t% and %t%", "%t%", "", " and %t%"},                   // field, empty value
                    ReplaceCase{"", "x", "y", ""},                                       // empty text
                    ReplaceCase{"", "", "", ""},
                    ReplaceCase{"abab", "ab", "a", "aab"},  // replacement inside find
                    ReplaceCase{"aaa", "aa", "ba", "bba"},  // rescans from the start
                    ReplaceCase{"AbC", "B", "x", "AbC"},    // case matters
                    ReplaceCase{"nothing", "zz", "y", "nothing"},
                    // find inside the replacement: resumes after the insert, each original once
                    ReplaceCase{"x.tpl y.tpl", ".tpl", ".tplx", "x.tplx y.tplx"},
                    ReplaceCase{"%a%%a%", "%a%", "<%a%>", "<%a%><%a%>"}));

struct PatternCase {
  const char* text;
  const char* pattern;
  const char* replacement;
  const char* expected;
};

void PrintTo(const PatternCase& c, std::ostream* os) {
  *os << "ReplacePattern(\"" << c.text << "\", \"" << c.pattern << "\", \"" << c.replacement << "\")";
}

class ReplacePatternTable : public testing::TestWithParam<PatternCase> {};

TEST_P(ReplacePatternTable, GivesTheListedResult) {
  const PatternCase& c = GetParam();
  EXPECT_EQ(ReplacePattern(c.text, c.pattern, c.replacement), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReplacePatternTable,
    testing::Values(PatternCase{"a\\b\\c.htm", "*\\", "", "c.htm"}, PatternCase{"c.htm", "*\\", "", "c.htm"},
                    PatternCase{"a\\", "*\\", "", ""}, PatternCase{"x/y.gif", "*/", "", "y.gif"},
                    PatternCase{"a\\b\\c", "\\", "/", "a/b/c"},
                    PatternCase{"C:\\src\\page.TPL", ".tpl", ".htm", "C:\\src\\page.htm"},
                    PatternCase{"logo.gif", ".", "_", "logo_gif"},
                    PatternCase{"PAGE.TPL", ".tpl", ".x", "PAGE.x"},       // case-insensitive
                    PatternCase{"aba", "a", "aa", "aabaa"},                // inserted text not rescanned
                    PatternCase{"ab", "abc", "z", "ab"},                   // pattern longer than text
                    PatternCase{"ab", "*abc", "z", "ab"},                  // backward window before start
                    PatternCase{"abcabc", "b*", "X", "aX"},                // trailing *: before first match
                    PatternCase{"abc", "z*", "X", "abc"},                  // one-shot without match
                    PatternCase{"one.two.three", "*.two*", "", ".three"},  // both: backward, one-shot
                    PatternCase{"some text", "", "x", "some text"}));      // empty plain pattern

TEST(PathSplitting, ExtensionFileNameAndDirectories) {
  // Directories are split at the last backslash, and a path without one has an empty directory.
  // The extension is taken from the whole path, so for a.b\c it is b\c, and a dot at the end gives
  // an empty one.
  struct {
    const char* input;
    const char* extension;
    const char* fileName;
    const char* fileDir;
  } cases[] = {
      {"a\\b\\c.htm", "htm", "c.htm", "a\\b"},
      {"c.htm", "htm", "c.htm", ""},
      {"a\\", "", "", "a"},
      {"\\root", "", "root", ""},
      {"x\\ab\\a", "", "a", "x\\ab"},
      {"a.b\\c", "b\\c", "c", "a.b"},
      {"page.", "", "page.", ""},
      {"page", "", "page", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(GetExtension(c.input), c.extension);
    EXPECT_EQ(GetFileName(c.input), c.fileName);
    EXPECT_EQ(GetFileDir(c.input), c.fileDir);
  }
  // GetUrlDir does for forward slashes what GetFileDir does for backslashes.
  EXPECT_EQ(GetUrlDir("sub/page.htm"), "sub");
  EXPECT_EQ(GetUrlDir("page.htm"), "");
  EXPECT_EQ(GetUrlDir("a/b/c.htm"), "a/b");
}

}  // namespace
}  // namespace tessarin
