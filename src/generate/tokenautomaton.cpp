/*
 * Builds the matcher's tables once, in three steps: a trie from the sorted patterns, its edges
 * packed into one array, then the failure and output links. Scan later only reads them. The steps
 * depend on their order, since the links are found with Next, which needs the edge ranges and the
 * root table filled in first.
 */
#include "generate/tokenautomaton.h"

#include <algorithm>
#include <numeric>

namespace tessarin {
namespace {

// Compares bytes as unsigned, like Edge::byte: Child stops at the first greater byte, so an edge
// out of that order could be missed.
bool ByteLess(const std::string& a, const std::string& b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
  });
}

}  // namespace

TokenAutomaton::TokenAutomaton(const std::vector<std::string>& patterns) {
  // Inserting the patterns in byte order lets each one reuse the path of its predecessor
  // up to their common prefix, and creates each node's edges in byte order.
  std::vector<std::size_t> order(patterns.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::sort(order.begin(), order.end(),
            [&patterns](std::size_t a, std::size_t b) { return ByteLess(patterns[a], patterns[b]); });

  struct NewEdge {
    std::int32_t from;
    Edge edge;
  };
  std::vector<NewEdge> created;
  std::vector<std::int32_t> terminal{-1};
  std::vector<std::int32_t> path{0};
  const std::string* previous = nullptr;
  for (const std::size_t index : order) {
    const std::string& pattern = patterns[index];
    maxLength_ = std::max(maxLength_, pattern.size());
    std::size_t common = 0;
    if (previous != nullptr) {
      const std::size_t limit = std::min(previous->size(), pattern.size());
      while (common < limit && (*previous)[common] == pattern[common]) ++common;
    }
    // path[k] is the node reached after k bytes. With "ab" then "ac", path {0, 1, 2} is cut to {0,
    // 1} and "c" becomes node 3.
    path.resize(common + 1);
    for (std::size_t k = common; k < pattern.size(); ++k) {
      const auto node = static_cast<std::int32_t>(terminal.size());
      terminal.push_back(-1);
      created.push_back({path.back(), {static_cast<unsigned char>(pattern[k]), node}});
      path.push_back(node);
    }
    terminal[path.back()] = static_cast<std::int32_t>(index);
    previous = &pattern;
  }

  const std::size_t count = terminal.size();
  nodes_.assign(count + 1, Node{});
  // Counts are stored one node ahead, so the running sum gives each node its start: edge counts 2,
  // 0, 1 become 0, 2, 2, 3.
  for (const NewEdge& e : created) ++nodes_[e.from + 1].edgeBegin;
  for (std::size_t v = 1; v <= count; ++v) nodes_[v].edgeBegin += nodes_[v - 1].edgeBegin;
  edges_.resize(created.size());
  std::vector<std::uint32_t> fill(count);
  for (std::size_t v = 0; v < count; ++v) fill[v] = nodes_[v].edgeBegin;
  for (const NewEdge& e : created) {
    edges_[fill[e.from]++] = e.edge;
    nodes_[e.edge.target].byte = e.edge.byte;
  }
  ends_.reserve(patterns.size());
  for (std::size_t v = 0; v < count; ++v) {
    if (terminal[v] < 0) continue;
    nodes_[v].output = static_cast<std::int32_t>(v);
    nodes_[v].ends = static_cast<std::int32_t>(ends_.size());
    ends_.push_back({terminal[v], -1});
  }

  // Breadth first, so every node's failure target is finished before its children's.
  rootNext_.fill(0);
  std::vector<std::int32_t> queue;
  queue.reserve(count);
  for (std::uint32_t e = nodes_[0].edgeBegin; e < nodes_[1].edgeBegin; ++e) {
    rootNext_[edges_[e].byte] = edges_[e].target;
    queue.push_back(edges_[e].target);
  }
  // With a single edge at the root, its child is the first node created, number 1.
  if (queue.size() == 1) onlyFirstByte_ = nodes_[1].byte;
  for (std::size_t head = 0; head < queue.size(); ++head) {
    const std::int32_t v = queue[head];
    for (std::uint32_t e = nodes_[v].edgeBegin; e < nodes_[v + 1].edgeBegin; ++e) {
      Node& child = nodes_[edges_[e].target];
      child.fail = Next(nodes_[v].fail, edges_[e].byte);
      // A node that ends a pattern keeps itself as output and passes the shorter match on: with
      // "he" and "she", the node of "she" reports "she", then "he".
      const std::int32_t shorter = nodes_[child.fail].output;
      if (child.ends >= 0) {
        ends_[child.ends].nextOutput = shorter;
      } else {
        child.output = shorter;
      }
      queue.push_back(edges_[e].target);
    }
  }
}

}  // namespace tessarin
