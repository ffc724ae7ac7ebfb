#pragma once

#include <cstddef>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "model/siteops.h"
#include "model/webobj.h"

namespace tessarin {

// Which links a tree walk follows.
enum class TreeLinks { Children, Parents };

// What a walk does after reaching an object.
enum class TreeStep {
  Descend,  // go on below it
  Skip,     // leave what lies below it alone
  Stop,     // end the whole walk now
};

// The one walk over the site's links that every walker uses (the grid, generation order,
// the token tree, installation, the loop test, the batch command's check).
//
// Depth first from `root` along the child or parent links, each list in its order. The
// walk keeps its path in memory of its own, not on the call stack, so a chain of any
// length is walked without running out of stack. Every link is looked up with GetObj; a
// name that matches no object yields the fresh empty object, which has no links.
//
// A site file may hold links that loop. The one loop guard: a link to an object that is
// on the current path is not followed; `loop(path, obj)` is told of it instead, with the
// path from the root down to the object whose link it is. It returns true to end the walk.
//
// `enter(obj, depth)` is called when an object is reached (the root at depth 0) and
// decides how the walk goes on; `leave(obj, depth)` is called once everything below an
// object that was descended into has been walked (also for the root).
template <class State, class Obj, class Enter, class Leave, class Loop>
void WalkTree(State& state, Obj& root, TreeLinks links, Enter&& enter, Leave&& leave, Loop&& loop) {
  using Handle = decltype(GetObj(state, std::string()));
  struct Frame {
    Obj* obj;
    Handle held;  // keeps a fresh object alive while it is on the path
    std::size_t next;
  };
  const auto linksOf = [links](const Obj& obj) -> const std::vector<std::string>& {
    return links == TreeLinks::Children ? obj.Children() : obj.Parents();
  };

  const TreeStep first = enter(root, 0);
  if (first != TreeStep::Descend) return;
  std::vector<Frame> frames;
  std::vector<Obj*> path{&root};
  std::unordered_set<const Obj*> onPath{&root};
  frames.push_back(Frame{&root, Handle::Stored(root), 0});
  while (!frames.empty()) {
    Frame& top = frames.back();
    const std::vector<std::string>& names = linksOf(*top.obj);
    if (top.next >= names.size()) {
      Obj& done = *top.obj;
      const Handle held = std::move(top.held);
      const int depth = static_cast<int>(frames.size()) - 1;
      onPath.erase(&done);
      path.pop_back();
      frames.pop_back();
      leave(done, depth);
      continue;
    }
    Handle next = GetObj(state, names[top.next++]);
    Obj& obj = *next;
    if (onPath.count(&obj) != 0) {
      if (loop(const_cast<const std::vector<Obj*>&>(path), obj)) return;
      continue;
    }
    const int depth = static_cast<int>(frames.size());
    const TreeStep step = enter(obj, depth);
    if (step == TreeStep::Stop) return;
    if (step == TreeStep::Skip) continue;
    onPath.insert(&obj);
    path.push_back(&obj);
    frames.push_back(Frame{&obj, std::move(next), 0});
  }
}

// The callbacks a walker leaves out.
inline constexpr auto kNoLeave = [](auto&, int) {};
inline constexpr auto kNoLoop = [](const auto&, auto&) { return false; };

}  // namespace tessarin
