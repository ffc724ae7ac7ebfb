/*
 * Ties the undo stack to the open site: a RecordedChange copies the site when built and hands that
 * copy to the stack when destroyed, so the command must run in between.
 */
#include "model/undocommands.h"

namespace tessarin {

RecordedChange::RecordedChange(AppState& state, std::string text)
    : state_(state),
      text_(std::move(text)),
      changedBefore_(state.fSiteChanged),
      before_(state.SiteObjects, state.SiteOptions) {}

RecordedChange::~RecordedChange() {
  state_.Undo.Add(std::move(text_), std::move(before_), state_.SiteObjects, state_.SiteOptions,
                  changedBefore_);
}

std::string UndoCmd(AppState& state) {
  const std::string text = state.Undo.Undo(state.SiteObjects, state.SiteOptions, state.fSiteChanged);
  // With nothing undone the flag stays, since changes outside the stack may have set it.
  if (!text.empty()) state.fSiteChanged = !state.Undo.AtSaved();
  return text;
}

std::string RedoCmd(AppState& state) {
  const std::string text = state.Undo.Redo(state.SiteObjects, state.SiteOptions, state.fSiteChanged);
  if (!text.empty()) state.fSiteChanged = !state.Undo.AtSaved();
  return text;
}

}  // namespace tessarin
