#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tessarin {

// A multi-pattern matcher (Aho-Corasick) over a fixed set of distinct, non-empty byte
// strings. Scan reports every pattern that occurs in a text, each time it occurs, in
// time proportional to the text plus the matches.
class TokenAutomaton {
 public:
  TokenAutomaton() = default;
  explicit TokenAutomaton(const std::vector<std::string>& patterns);

  std::size_t MaxLength() const { return maxLength_; }

  // Calls onMatch(patternIndex) for every occurrence of a pattern in [begin, end).
  template <class OnMatch>
  void Scan(const char* begin, const char* end, OnMatch&& onMatch) const {
    std::int32_t state = 0;
    for (const char* p = begin; p != end; ++p) {
      state = Next(state, static_cast<unsigned char>(*p));
      for (std::int32_t s = terminal_[state] >= 0 ? state : dict_[state];
           s >= 0; s = dict_[s]) {
        onMatch(terminal_[s]);
      }
    }
  }

 private:
  std::int32_t Child(std::int32_t state, unsigned char c) const;
  std::int32_t Next(std::int32_t state, unsigned char c) const {
    for (;;) {
      if (state == 0) return rootNext_[c];
      const std::int32_t child = Child(state, c);
      if (child >= 0) return child;
      state = fail_[state];
    }
  }

  // Node 0 is the root. The edges of node v are edgeByte_/edgeTarget_ entries
  // [edgeStart_[v], edgeStart_[v + 1]), sorted by byte.
  std::vector<std::uint32_t> edgeStart_;
  std::vector<unsigned char> edgeByte_;
  std::vector<std::int32_t> edgeTarget_;
  std::vector<std::int32_t> fail_;
  std::vector<std::int32_t> terminal_;  // pattern ending at the node, or -1
  std::vector<std::int32_t> dict_;      // nearest proper suffix node that ends a pattern, or -1
  std::array<std::int32_t, 256> rootNext_{};
  std::size_t maxLength_ = 0;
};

}  // namespace tessarin
