/*
 * Flattens the site's object tree into the list of grid rows. DrawSite offers each object as a
 * root, AddGridObject skips those with parents and adds open children below their parent, depth
 * first, and the 1-based number of the next free row is passed through the recursion.
 */
#include "ui/main/griddrawing.h"

#include "model/siteops.h"
#include "model/typetable.h"

namespace tessarin {

// Level counts from 1; at level 3 a closed object with children gets four spaces and then "|--+".
std::string TreePrefix(int Level, bool hasChildren, bool expanded) {
  std::string prefix(static_cast<std::size_t>(2 * (Level - 1)), ' ');
  prefix += '|';
  prefix += hasChildren && !expanded ? "--+" : "__";
  return prefix;
}

int GridDrawing::AddGridObject(int i, const WebObj& Obj, int Level) {
  if (Level == 1 && Obj.NoOfParents() > 0) return i;
  const bool expanded = Obj.fShowChildren || fShowAll_;
  GridRow row{TreePrefix(Level, Obj.NoOfChildren() > 0, expanded),
              GetTypeIcon(state_.TypeTable, Obj.ObjType),
              Obj.Name,
              Obj.Filename,
              Obj.RefName,
              Obj.Updated,
              Obj.Generated,
              Obj.Uploaded};
  const auto at = static_cast<std::size_t>(i - 1);
  if (at < rows_.size()) {
    rows_[at] = std::move(row);
  } else {
    rows_.resize(at);
    rows_.push_back(std::move(row));
  }
  int next = i + 1;
  if (Obj.NoOfChildren() > 0 && expanded) {
    for (const std::string& child : Obj.Children()) {
      next = AddGridObject(next, *GetObj(state_, child), Level + 1);
    }
  }
  return next;
}

void GridDrawing::DrawSite() {
  int next = 1;
  const ObjectList& objects = state_.SiteObjects;
  for (int k = 1; k <= objects.NoOfObjects(); ++k) next = AddGridObject(next, objects.Item(k), 1);
  // Cuts off rows left from a longer drawing: with next at 4, rows 1 to 3 stay.
  rows_.resize(static_cast<std::size_t>(next - 1));
}

}  // namespace tessarin
