#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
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
      if (state == 0) {
        p = SkipToStart(p, end);
        if (p == end) return;
      }
      state = Next(state, static_cast<unsigned char>(*p));
      for (std::int32_t s = nodes_[state].output; s >= 0; s = ends_[nodes_[s].ends].nextOutput) {
        onMatch(ends_[nodes_[s].ends].pattern);
      }
    }
  }

 private:
  // One trie node. Its edges are edges_[edgeBegin, next node's edgeBegin), sorted by byte.
  // Nodes are numbered in the order the sorted patterns create them, so a node's first
  // child is the node after it: following a name along the trie mostly reads consecutive
  // nodes and never the edge list.
  struct Node {
    std::uint32_t edgeBegin = 0;
    std::int32_t fail = 0;
    std::int32_t output = -1;  // this node or its nearest suffix node that ends a pattern, or -1
    std::int32_t ends = -1;    // for a node that ends a pattern: its entry in ends_
    unsigned char byte = 0;    // the byte of the edge that leads here
  };
  // What a node that ends a pattern reports; kept apart so the nodes stay small.
  struct End {
    std::int32_t pattern;
    std::int32_t nextOutput;  // the next shorter pattern's node ending here too, or -1
  };
  struct Edge {
    unsigned char byte;
    std::int32_t target;
  };

  std::int32_t Child(std::int32_t state, unsigned char c) const {
    const std::uint32_t begin = nodes_[state].edgeBegin;
    const std::uint32_t end = nodes_[state + 1].edgeBegin;
    if (begin == end) return -1;
    if (nodes_[state + 1].byte == c) return state + 1;
    for (std::uint32_t e = begin + 1; e < end && edges_[e].byte <= c; ++e) {
      if (edges_[e].byte == c) return edges_[e].target;
    }
    return -1;
  }
  // The first byte in [p, end) with which a pattern begins, or end: most of a page holds
  // no token, and there the automaton would only stay at its root.
  const char* SkipToStart(const char* p, const char* end) const {
    if (onlyFirstByte_ >= 0) {
      const void* found = std::memchr(p, onlyFirstByte_, static_cast<std::size_t>(end - p));
      return found != nullptr ? static_cast<const char*>(found) : end;
    }
    while (p != end && rootNext_[static_cast<unsigned char>(*p)] == 0) ++p;
    return p;
  }
  std::int32_t Next(std::int32_t state, unsigned char c) const {
    for (;;) {
      if (state == 0) return rootNext_[c];
      const std::int32_t child = Child(state, c);
      if (child >= 0) return child;
      state = nodes_[state].fail;
    }
  }

  std::vector<Node> nodes_{Node{}, Node{}};  // node 0 is the root; one more closes the last edge range
  std::vector<Edge> edges_;
  std::vector<End> ends_;
  std::array<std::int32_t, 256> rootNext_{};
  int onlyFirstByte_ = -1;  // the one byte every pattern begins with, or -1
  std::size_t maxLength_ = 0;
};

}  // namespace tessarin
