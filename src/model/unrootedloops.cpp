#include "model/unrootedloops.h"

#include <algorithm>
#include <cstddef>

#include "model/objectlist.h"

namespace tessarin {
namespace {

// The objects that a walk down the child links from the roots reaches.
std::vector<char> ReachedFromRoots(const ObjectList& objects) {
  const int count = objects.NoOfObjects();
  std::vector<char> reached(static_cast<std::size_t>(count) + 1, 0);
  std::vector<int> work;
  for (int i = 1; i <= count; ++i) {
    if (objects.Item(i).NoOfParents() != 0) continue;
    reached[static_cast<std::size_t>(i)] = 1;
    work.push_back(i);
  }
  while (!work.empty()) {
    const int at = work.back();
    work.pop_back();
    for (const std::string& ref : objects.Item(at).Children()) {
      const int child = objects.FindIndex(ref);
      if (child == 0) continue;
      if (reached[static_cast<std::size_t>(child)] != 0) continue;
      reached[static_cast<std::size_t>(child)] = 1;
      work.push_back(child);
    }
  }
  return reached;
}

}  // namespace

std::vector<int> UnrootedLoopObjects(const AppState& state) {
  const ObjectList& objects = state.SiteObjects;
  const auto size = static_cast<std::size_t>(objects.NoOfObjects()) + 1;
  // Every object on a loop has a parent and a child, so only those are searched: most sites
  // have few such objects and no loop, and the grid asks on every redraw.
  std::vector<char> candidate(size, 0);
  bool any = false;
  for (std::size_t i = 1; i < size; ++i) {
    const WebObj& obj = objects.Item(static_cast<int>(i));
    candidate[i] = obj.NoOfParents() > 0 && obj.NoOfChildren() > 0 ? 1 : 0;
    any = any || candidate[i] != 0;
  }
  if (!any) return {};

  // The strongly connected parts of the links among the candidates (Tarjan's method, with
  // a stack of its own so that a long chain cannot exhaust the call stack). A part of two
  // or more objects, or one object that is its own child, is a loop.
  std::vector<int> order(size, -1);
  std::vector<int> low(size, 0);
  std::vector<char> onStack(size, 0);
  std::vector<char> inLoop(size, 0);
  std::vector<int> stack;
  struct Frame {
    int obj;
    std::size_t next;
  };
  std::vector<Frame> frames;
  int counter = 0;
  bool loops = false;
  const auto enter = [&](int obj) {
    const auto at = static_cast<std::size_t>(obj);
    order[at] = low[at] = counter++;
    stack.push_back(obj);
    onStack[at] = 1;
    frames.push_back({obj, 0});
  };
  for (int start = 1; start < static_cast<int>(size); ++start) {
    if (candidate[static_cast<std::size_t>(start)] == 0 || order[static_cast<std::size_t>(start)] >= 0)
      continue;
    enter(start);
    while (!frames.empty()) {
      const int obj = frames.back().obj;
      const auto at = static_cast<std::size_t>(obj);
      const std::vector<std::string>& children = objects.Item(obj).Children();
      if (frames.back().next < children.size()) {
        const int child = objects.FindIndex(children[frames.back().next++]);
        if (child == 0 || candidate[static_cast<std::size_t>(child)] == 0) continue;
        const auto to = static_cast<std::size_t>(child);
        if (child == obj) inLoop[at] = 1;
        if (order[to] < 0) {
          enter(child);
        } else if (onStack[to] != 0) {
          low[at] = std::min(low[at], order[to]);
        }
        continue;
      }
      frames.pop_back();
      if (!frames.empty()) {
        const auto up = static_cast<std::size_t>(frames.back().obj);
        low[up] = std::min(low[up], low[at]);
      }
      if (low[at] != order[at]) continue;
      const auto first = std::find(stack.rbegin(), stack.rend(), obj).base() - 1;
      const bool loop = stack.end() - first > 1 || inLoop[at] != 0;
      for (auto it = first; it != stack.end(); ++it) {
        onStack[static_cast<std::size_t>(*it)] = 0;
        if (loop) inLoop[static_cast<std::size_t>(*it)] = 1;
      }
      loops = loops || loop;
      stack.erase(first, stack.end());
    }
  }
  if (!loops) return {};

  // A loop is reached as a whole or not at all.
  const std::vector<char> reached = ReachedFromRoots(objects);
  std::vector<int> result;
  for (std::size_t i = 1; i < size; ++i) {
    if (inLoop[i] != 0 && reached[i] == 0) result.push_back(static_cast<int>(i));
  }
  return result;
}

}  // namespace tessarin
