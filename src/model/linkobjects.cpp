/*
 * Links and unlinks objects by reference name and handles the drop that ends a drag. The two drop
 * functions ask the user, then leave the change to LinkChild or UnlinkParents, which also mark the
 * site changed. DragSourceRef carries the dragged name into both; it and DropTargetRef are emptied
 * only after a change, so a declined or refused drop leaves them set.
 */
#include "model/linkobjects.h"

#include "model/siteops.h"

namespace tessarin {

std::optional<Refusal> LinkChild(AppState& state, const std::string& parentRef, const std::string& childRef) {
  const auto parent = GetObj(state, parentRef);
  const auto child = GetObj(state, childRef);
  // A missing name yields a fresh item rather than null, and a link written into that would be
  // lost. All checks therefore come before the first write, which also keeps a refusal from
  // leaving a one-sided link.
  if (!IsValidObj(*parent)) return Refusal{parentRef + " is not a valid Reference"};
  if (!IsValidObj(*child)) return Refusal{childRef + " is not a valid Reference"};
  if (CreatesLoop(state, *parent, *child)) return Refusal{kLoopText};
  parent->AddChild(childRef);
  child->AddParent(parentRef);
  parent->Updated = state.Now();
  child->Updated = state.Now();
  state.fSiteChanged = true;
  return std::nullopt;
}

bool UnlinkParents(AppState& state, const std::string& ref) {
  const auto obj = GetObj(state, ref);
  if (!IsValidObj(*obj) || obj->NoOfParents() == 0) return false;
  // 0 stands for the whole list, not for a place in it.
  obj->RemoveParentList(state, 0);
  state.fSiteChanged = true;
  return true;
}

bool DropOnRowCmd(AppState& state, const std::string& targetRef) {
  state.DropTargetRef = targetRef;
  const std::string source = state.DragSourceRef;
  if (source.empty() || source == targetRef) return false;
  // A row that shows a link to a missing object names none; it cannot take a child.
  if (!IsValidObj(*GetObj(state, targetRef)) || !IsValidObj(*GetObj(state, source))) return false;
  if (state.ui.MessageBox("Do you want to add " + source + " as a child of " + targetRef + "?",
                          MsgStyle::YesNoQuestionDefaultNo) != MsgAnswer::Yes) {
    return false;
  }
  if (const auto refusal = LinkChild(state, targetRef, source)) {
    state.ui.MessageBox(refusal->text, refusal->style);
    return false;
  }
  state.DragSourceRef.clear();
  state.DropTargetRef.clear();
  return true;
}

bool DropOutsideRowsCmd(AppState& state) {
  const std::string source = state.DragSourceRef;
  // A name that finds no object yields a fresh one without parents, so that case ends here too,
  // before any question.
  if (GetObj(state, source)->NoOfParents() == 0) return false;
  if (state.ui.MessageBox("Do you want to remove the parent links of " + source, MsgStyle::YesNoQuestion) !=
      MsgAnswer::Yes) {
    return false;
  }
  UnlinkParents(state, source);
  state.DragSourceRef.clear();
  state.DropTargetRef.clear();
  return true;
}

}  // namespace tessarin
