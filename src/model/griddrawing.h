#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "model/appstate.h"
#include "model/webobj.h"

namespace tessarin {

// The grid's columns; column 0 holds the tree prefix and has no header.
enum GridColumn {
  kColPrefix = 0,
  kColType,
  kColName,
  kColFile,
  kColRef,
  kColUpdated,
  kColGenerated,
  kColUploaded
};
inline constexpr int kGridColumns = 8;

// One drawn data row of the site grid. A row names its object only by RefName. A zero
// date (the empty object of a missing name, a blank row) is shown as no text.
struct GridRow {
  std::string Prefix;
  std::string Icon;  // path of the type's icon picture; empty for none
  std::string Name;
  std::string Filename;
  std::string RefName;
  DateTime Updated = 0;
  DateTime Generated = 0;
  DateTime Uploaded = 0;
  // Why Generate All or Install All would act on the object; empty when they would not.
  std::string Due;
};

// The drawing of the site's tree that the grid shows and the batch command's list prints.
// The rows it produces are kept, data row i (1-based) at index i - 1, or, with a sink,
// handed to it one by one in order instead. fShowAll is the view-wide switch that draws
// every object expanded.
class GridDrawing {
 public:
  using RowSink = std::function<void(const GridRow&)>;

  GridDrawing(const AppState& state, bool fShowAll, RowSink sink = {})
      : state_(state), fShowAll_(fShowAll), sink_(std::move(sink)) {}

  // Draws Obj into row i at depth Level (1 for roots), then its shown descendants into
  // the rows after it. Returns the first row after what it drew (i itself when it drew
  // nothing: an object with parents is drawn only beneath them).
  int AddGridObject(int i, const WebObj& Obj, int Level);

  // Draws every root of the site in site order, then, as roots marked with "@" in place of
  // the "|", the objects of each loop that no root reaches (UnrootedLoopObjects).
  void DrawSite();

  std::vector<GridRow>& Rows() { return rows_; }

 private:
  int Draw(int i, const WebObj& Obj, int Level, bool loopRoot);

  const AppState& state_;
  bool fShowAll_;
  RowSink sink_;
  std::vector<GridRow> rows_;
};

// The tree prefix: the stem ("|" at level 1, two more spaces in front per level) and
// the marker ("--+" for a collapsed object with children, "__" otherwise).
std::string TreePrefix(int Level, bool hasChildren, bool expanded);

// The prefix of an object of a loop that no root reaches, drawn as a root: "@" and the marker.
std::string LoopRootPrefix(bool hasChildren, bool expanded);

}  // namespace tessarin
