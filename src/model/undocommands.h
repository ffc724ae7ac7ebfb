#pragma once

#include <string>

#include "model/appstate.h"

namespace tessarin {

// Records what the command run while it lives changes in the site model, as the next
// change to undo, under the command's text ("Remove Web Object").
class RecordedChange {
 public:
  RecordedChange(AppState& state, std::string text);
  ~RecordedChange();
  RecordedChange(const RecordedChange&) = delete;
  RecordedChange& operator=(const RecordedChange&) = delete;

 private:
  AppState& state_;
  std::string text_;
  bool changedBefore_;
  UndoStack::Before before_;
};

// Undo and Redo of the last change; fSiteChanged then says whether the site differs from
// its file. Each returns the command's text, empty when there was nothing to do.
std::string UndoCmd(AppState& state);
std::string RedoCmd(AppState& state);

}  // namespace tessarin
