/*
 * Tests the two steps behind a token replacement: working out an object's text for a given page,
 * and putting that text into a line. For the line step, fixed cases pin the result and the changed
 * spans, and random texts are compared with a deliberately simple loop kept here as the model. For
 * the text step, a table varies the object's dates and the page's directory. The size limit
 * matters throughout the line step, since a replacement can keep forming its own token again.
 */
#include "generate/replacetoken.h"

#include <gtest/gtest.h>

#include <random>

#include "generate/tokenreplacer.h"
#include "generate/tokens.h"
#include "support/testsite.h"

namespace tessarin {
namespace {

using testing_support::TestSite;

// The replacement loop as the page algorithm states it, searching from the start after
// each replacement, or after the inserted text when it holds the token.
bool NaiveReplace(std::string& line, const std::string& token, const std::string& replacement,
                  std::size_t limit) {
  // When the replacement contains the token, searching from the start would find it again inside
  // the text just inserted, and the loop would run until the limit stopped it.
  const bool holdsToken = replacement.find(token) != std::string::npos;
  std::size_t at = line.find(token);
  while (at != std::string::npos) {
    line = line.substr(0, at) + replacement + line.substr(at + token.size());
    // The limit is checked after each replacement, so a line of exactly the limit's size still
    // passes. This also ends the loop when inserted text and its neighbours keep forming the
    // token.
    if (line.size() > limit) return false;
    at = line.find(token, holdsToken ? at + replacement.size() : 0);
  }
  return true;
}

// ReplaceOccurrences expects the position of the first occurrence, so this finds it and treats a
// line without the token as a success that leaves line and spans alone.
bool Replace(std::string& line, const std::string& token, const std::string& replacement, std::size_t limit,
             std::vector<TextSpan>& spans) {
  const std::size_t first = line.find(token);
  if (first == std::string::npos) return true;
  return ReplaceOccurrences(line, first, token, replacement, limit, spans);
}

// Writes the spans as half-open ranges, so an empty one such as [1,1) marks a place where text was
// only removed.
std::string Spans(const std::vector<TextSpan>& spans) {
  std::string text;
  for (const TextSpan& s : spans) text += "[" + std::to_string(s.begin) + "," + std::to_string(s.end) + ")";
  return text;
}

TEST(ReplaceOccurrences, ReplacesEveryOccurrenceAndReportsTheChangedParts) {
  struct Case {
    const char* label;
    const char* line;
    const char* token;
    const char* replacement;
    const char* expected;
    const char* spans;
  };
  // Spans are positions in the finished line and cover what the last replacements left. In "aabb"
  // with "ab" -> "a", the match at 1 gives "aab", the new match at 1 gives "aa", and one span
  // [1,2) remains. Removing "X" from "aXbXc" leaves two empty spans, at 1 and 2 of "abc".
  const Case cases[] = {
      {"three times in one line", "a X b X c X", "X", "YY", "a YY b YY c YY", "[2,4)[7,9)[12,14)"},
      {"case matters", "tok Tok", "Tok", "R", "tok R", "[4,5)"},
      {"inside a longer word", "xTOKy", "TOK", "-", "x-y", "[1,2)"},
      {"empty replacement removes all", "aXbXc", "X", "", "abc", "[1,1)[2,2)"},
      {"neighbours form the token again", "aabb", "ab", "a", "aa", "[1,2)"},
      {"removal forms the token again", "aabb", "ab", "", "", "[0,0)"},
      {"replacement holding the token resumes after it", "T T", "T", "[T]", "[T] [T]", "[0,3)[4,7)"},
      {"resume keeps later originals", "abab", "ab", "xab", "xabxab", "[0,3)[3,6)"},
      {"token at the very end", "abc", "c", "CC", "abCC", "[2,4)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    std::string line = c.line;
    std::vector<TextSpan> spans;
    ASSERT_TRUE(Replace(line, c.token, c.replacement, kMaxLineBytes, spans));
    EXPECT_EQ(line, c.expected);
    EXPECT_EQ(Spans(spans), c.spans);
  }
}

TEST(ReplaceOccurrences, StopsWhenTheLineOutgrowsTheLimit) {
  // "ab" -> "bbaa" forms a new "ab" with the following "b" every time.
  for (const std::size_t limit : {std::size_t{8}, std::size_t{1000}, std::size_t{1} << 20}) {
    // "aabb" becomes "abbaab" and then "bbaabaab", two bytes longer each time. With a limit of 8
    // the second result still fits, and the third, at 10 bytes, ends the call with false.
    std::string line = "aabb";
    std::vector<TextSpan> spans;
    EXPECT_FALSE(Replace(line, "ab", "bbaa", limit, spans)) << limit;
  }
}

TEST(ReplaceOccurrences, AgreesWithTheStatedLoopOnRandomTexts) {
  // The fixed seed gives the same texts on each run, so a failure can be repeated. Three letters
  // and tokens of at most three make overlapping and newly formed matches frequent.
  std::mt19937 random(7);
  const auto text = [&random](std::size_t maxLength) {
    std::string s(random() % (maxLength + 1), 'a');
    for (char& c : s) c = "abc"[random() % 3];
    return s;
  };
  for (int round = 0; round < 20000; ++round) {
    std::string token = text(3);
    if (token.empty()) token = "a";
    const std::string replacement = text(5);
    const std::string original = text(24);
    std::string expected = original;
    const bool expectedOk = NaiveReplace(expected, token, replacement, 400);
    std::string line = original;
    std::vector<TextSpan> spans;
    const bool ok = Replace(line, token, replacement, 400, spans);
    ASSERT_EQ(ok, expectedOk) << original << " / " << token << " -> " << replacement;
    // After a refusal only the return values have to agree; what is left in the line is not
    // compared.
    if (!ok) continue;
    ASSERT_EQ(line, expected) << original << " / " << token << " -> " << replacement;
    // Spans must lie within the line, in ascending order and without overlap. They may touch, as
    // [0,3)[3,6) does, and they may be empty.
    for (std::size_t k = 0; k < spans.size(); ++k) {
      ASSERT_LE(spans[k].begin, spans[k].end);
      ASSERT_LE(spans[k].end, line.size());
      if (k > 0) {
        ASSERT_LE(spans[k - 1].end, spans[k].begin);
      }
    }
  }
}

TEST(ReplacementText, FillsUrlAndMarkers) {
  TestSite site;
  site.state.SiteOptions.BaseUrl = "http://x.org/";
  site.state.SiteOptions.NewToken = "new_ref";
  site.state.SiteOptions.UpdatedToken = "upd_ref";
  site.state.SiteOptions.NewDays = 7;
  site.state.SiteOptions.UpdatedDays = 7;
  site.Add("new_ref");
  site.Add("upd_ref");
  // The marker texts are set by hand instead of gathered, so the cases do not depend on how
  // GatherTokens builds them.
  GatheredTokens tokens;
  tokens.NewMarkerText = "<NEW>";
  tokens.UpdatedMarkerText = "<UPD>";
  site.AddType("Page", "tpl", "htm");
  const DateTime now = site.clock.Now();
  // Thirty days back is outside both seven-day windows, so an object with this date counts as
  // neither new nor updated.
  const DateTime old = AddDays(now, -30);

  struct Case {
    const char* label;
    DateTime created;
    DateTime updated;
    const char* fileDir;
    const char* base;
    const char* expected;
  };
  // The address depends on where the page lies: sub\a.tpl is a.htm from within sub, sub/a.htm from
  // the root, and gets the base address in front from elsewhere. If both dates are recent, new
  // wins over updated. A marker that does not apply loses only its first field, so
  // "%new%%new%%updated%" on an updated object keeps one "%new%".
  const Case cases[] = {
      {"url from the same directory", old, old, "sub", "<a href=%url%>", "<a href=a.htm>"},
      {"url from the root", old, old, "", "%url% %url%", "sub/a.htm sub/a.htm"},
      {"url from elsewhere", old, old, "other", "%url%", "http://x.org/sub/a.htm"},
      {"upper case Url stays", old, old, "", "%Url%", "%Url%"},
      {"new: marker in, first updated out", now, now, "", "%new%%updated%%updated%", "<NEW>%updated%"},
      {"updated: first new out, marker in", old, now, "", "%new%%new%%updated%", "%new%<UPD>"},
      {"neither: first of each out", old, old, "", "%new%|%new%|%updated%|%updated%", "|%new%||%updated%"},
      {"no fields", now, now, "", "plain", "plain"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    WebObj obj;
    obj.ObjType = "Page";
    obj.Filename = "sub\\a.tpl";
    obj.CrDate = c.created;
    obj.Updated = c.updated;
    EXPECT_EQ(ReplacementText(site.state, tokens, obj, c.base, c.fileDir), c.expected);
  }
}

}  // namespace
}  // namespace tessarin
