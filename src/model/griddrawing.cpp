/*
 * Turns the site's objects into grid rows by walking down from each root. DrawSite passes a
 * running row number through AddGridObject and Draw, each returning the next free row. Rows go to
 * the sink if there is one, otherwise into rows_, where a redraw overwrites them in place.
 */
#include "model/griddrawing.h"

#include "model/siteops.h"
#include "model/treewalk.h"
#include "model/typetable.h"
#include "model/unrootedloops.h"

namespace tessarin {

// Level must be at least 1. Level 3 gives 2 * (3 - 1) = 4 spaces before the "|".
std::string TreePrefix(int Level, bool hasChildren, bool expanded) {
  std::string prefix(static_cast<std::size_t>(2 * (Level - 1)), ' ');
  prefix += '|';
  prefix += hasChildren && !expanded ? "--+" : "__";
  return prefix;
}

std::string LoopRootPrefix(bool hasChildren, bool expanded) {
  std::string prefix = "@";
  prefix += hasChildren && !expanded ? "--+" : "__";
  return prefix;
}

int GridDrawing::AddGridObject(int i, const WebObj& Obj, int Level) {
  if (Level == 1 && Obj.NoOfParents() > 0) return i;
  return Draw(i, Obj, Level, false);
}

int GridDrawing::Draw(int i, const WebObj& Obj, int Level, bool loopRoot) {
  int next = i;
  // A link back to an object above on the same branch is not drawn again.
  WalkTree(
      state_, Obj, TreeLinks::Children,
      [&](const WebObj& obj, int depth) {
        const bool expanded = obj.fShowChildren || fShowAll_;
        const int level = Level + depth;
        const bool hasChildren = obj.NoOfChildren() > 0;
        // Only the walk's starting object, at depth 0, gets the "@"; those below it have ordinary
        // prefixes.
        GridRow row{loopRoot && depth == 0 ? LoopRootPrefix(hasChildren, expanded)
                                           : TreePrefix(level, hasChildren, expanded),
                    GetTypeIcon(state_.TypeTable, obj.ObjType),
                    obj.Name,
                    obj.Filename,
                    obj.RefName,
                    obj.Updated,
                    obj.Generated,
                    obj.Uploaded,
                    {}};
        const auto at = static_cast<std::size_t>(next - 1);
        if (sink_) {
          sink_(row);
        } else if (at < rows_.size()) {
          rows_[at] = std::move(row);
        } else {
          // Drawing past the end fills the gap with blank rows: with 2 rows kept, row 5 resizes to
          // 4 and is then added at index 4.
          rows_.resize(at);
          rows_.push_back(std::move(row));
        }
        ++next;
        return obj.NoOfChildren() > 0 && expanded ? TreeStep::Descend : TreeStep::Skip;
      },
      kNoLeave, kNoLoop);
  return next;
}

void GridDrawing::DrawSite() {
  int next = 1;
  const ObjectList& objects = state_.SiteObjects;
  for (int k = 1; k <= objects.NoOfObjects(); ++k) next = AddGridObject(next, objects.Item(k), 1);
  for (const int k : UnrootedLoopObjects(state_)) next = Draw(next, objects.Item(k), 1, true);
  // Cuts off rows left from an earlier, longer drawing; `next` is one past the last row drawn, so
  // 8 keeps 7.
  if (!sink_) rows_.resize(static_cast<std::size_t>(next - 1));
}

}  // namespace tessarin
