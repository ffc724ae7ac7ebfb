/*
 * Compares the automaton's scan, which reports matches by pattern index, with hand-counted results
 * and with a plain search for each pattern in turn.
 */
#include "generate/tokenautomaton.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

namespace tessarin {
namespace {

std::map<int, int> Matches(const TokenAutomaton& automaton, const std::string& text) {
  std::map<int, int> counts;
  automaton.Scan(text.data(), text.data() + text.size(), [&counts](std::int32_t p) { ++counts[p]; });
  return counts;
}

std::map<int, int> NaiveMatches(const std::vector<std::string>& patterns, const std::string& text) {
  std::map<int, int> counts;
  for (std::size_t p = 0; p < patterns.size(); ++p) {
    // Moving on by one byte, not by the pattern's length, counts overlapping matches too: "aa"
    // occurs twice in "aaa".
    for (std::size_t at = text.find(patterns[p]); at != std::string::npos;
         at = text.find(patterns[p], at + 1)) {
      ++counts[static_cast<int>(p)];
    }
  }
  return counts;
}

TEST(TokenAutomaton, FindsNestedAndOverlappingPatterns) {
  const std::vector<std::string> patterns = {"logo", "logo2", "go", "o2x", "\xe9\xff", std::string("\0a", 2)};
  const TokenAutomaton automaton(patterns);
  EXPECT_EQ(automaton.MaxLength(), 5u);
  const std::string text = std::string("logo2x logo \xe9\xff\xe9\xff", 16) + std::string("\0a", 2);
  // "logo2x" alone yields four matches, "logo", "go", "logo2" and "o2x", as a match does not hide
  // those inside or across it.
  EXPECT_EQ(Matches(automaton, text), (std::map<int, int>{{0, 2}, {1, 1}, {2, 2}, {3, 1}, {4, 2}, {5, 1}}));
  EXPECT_TRUE(Matches(TokenAutomaton(std::vector<std::string>{}), "anything").empty());
}

TEST(TokenAutomaton, AgreesWithPlainSearchOnRandomTexts) {
  std::mt19937 random(11);
  const auto text = [&random](std::size_t length) {
    std::string s(length, 'a');
    // Two of the four bytes lie above 127 and are negative where char is signed, which would upset
    // a careless table index.
    for (char& c : s) c = "ab\x80\xff"[random() % 4];
    return s;
  };
  for (int round = 0; round < 2000; ++round) {
    std::vector<std::string> patterns;
    for (int p = 0, n = 1 + static_cast<int>(random() % 8); p < n; ++p) {
      std::string pattern = text(1 + random() % 4);
      // Keeps the patterns distinct, so that a match belongs to one index only.
      if (std::find(patterns.begin(), patterns.end(), pattern) == patterns.end()) patterns.push_back(pattern);
    }
    const std::string sample = text(random() % 40);
    ASSERT_EQ(Matches(TokenAutomaton(patterns), sample), NaiveMatches(patterns, sample)) << sample;
  }
}

}  // namespace
}  // namespace tessarin
