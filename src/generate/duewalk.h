#pragma once

#include <algorithm>
#include <vector>

#include "model/appstate.h"
#include "model/siteops.h"
#include "model/webobj.h"

namespace tessarin {

// Walks the objects that generating `obj` reaches, in GenerateObj's order: first, when the
// program option says so, its children in child order, each walked the same way (an
// object reached along several paths is walked each time; a link back to an object on the
// current path is skipped, so a loop in the links ends); then `obj` itself, handed to
// `generate` when ReGenerate finds it due. `generate` stamps Generated.
template <class Generate>
void WalkDue(AppState& state, WebObj& obj, Generate& generate, std::vector<const WebObj*>& path) {
  if (obj.NoOfChildren() > 0 && state.ProgramOptions.fGenerateChildren) {
    path.push_back(&obj);
    for (int i = 1; i <= obj.NoOfChildren(); ++i) {
      const auto child = GetObj(state, obj.GetChild(i));
      if (std::find(path.begin(), path.end(), &*child) == path.end()) WalkDue(state, *child, generate, path);
    }
    path.pop_back();
  }
  if (obj.ReGenerate(state)) generate(obj);
}

template <class Generate>
void WalkDue(AppState& state, WebObj& obj, Generate&& generate) {
  std::vector<const WebObj*> path;
  WalkDue(state, obj, generate, path);
}

}  // namespace tessarin
