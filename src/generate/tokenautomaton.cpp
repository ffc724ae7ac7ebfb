#include "generate/tokenautomaton.h"

#include <algorithm>
#include <numeric>

namespace tessarin {
namespace {

struct Edge {
  std::int32_t from;
  unsigned char byte;
  std::int32_t to;
};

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

  std::vector<Edge> edges;
  terminal_.push_back(-1);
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
    path.resize(common + 1);
    for (std::size_t k = common; k < pattern.size(); ++k) {
      const auto node = static_cast<std::int32_t>(terminal_.size());
      terminal_.push_back(-1);
      edges.push_back({path.back(), static_cast<unsigned char>(pattern[k]), node});
      path.push_back(node);
    }
    terminal_[path.back()] = static_cast<std::int32_t>(index);
    previous = &pattern;
  }

  const std::size_t nodes = terminal_.size();
  edgeStart_.assign(nodes + 1, 0);
  for (const Edge& e : edges) ++edgeStart_[e.from + 1];
  std::partial_sum(edgeStart_.begin(), edgeStart_.end(), edgeStart_.begin());
  edgeByte_.resize(edges.size());
  edgeTarget_.resize(edges.size());
  std::vector<std::uint32_t> fill(edgeStart_.begin(), edgeStart_.end() - 1);
  for (const Edge& e : edges) {
    const std::uint32_t slot = fill[e.from]++;
    edgeByte_[slot] = e.byte;
    edgeTarget_[slot] = e.to;
  }

  // Breadth first, so every node's failure target is finished before its children's.
  fail_.assign(nodes, 0);
  dict_.assign(nodes, -1);
  rootNext_.fill(0);
  std::vector<std::int32_t> queue;
  queue.reserve(nodes);
  for (std::uint32_t e = edgeStart_[0]; e < edgeStart_[1]; ++e) {
    rootNext_[edgeByte_[e]] = edgeTarget_[e];
    queue.push_back(edgeTarget_[e]);
  }
  for (std::size_t head = 0; head < queue.size(); ++head) {
    const std::int32_t v = queue[head];
    for (std::uint32_t e = edgeStart_[v]; e < edgeStart_[v + 1]; ++e) {
      const std::int32_t child = edgeTarget_[e];
      const std::int32_t target = Next(fail_[v], edgeByte_[e]);
      fail_[child] = target;
      dict_[child] =
          terminal_[target] >= 0 ? target : dict_[target];
      queue.push_back(child);
    }
  }
}

std::int32_t TokenAutomaton::Child(std::int32_t state, unsigned char c) const {
  const auto from = edgeByte_.begin() + edgeStart_[state];
  const auto to = edgeByte_.begin() + edgeStart_[state + 1];
  const auto it = std::lower_bound(from, to, c);
  if (it == to || *it != c) return -1;
  return edgeTarget_[it - edgeByte_.begin()];
}

}  // namespace tessarin
