#pragma once

#include <optional>
#include <string>

#include "model/appstate.h"
#include "model/refusal.h"

namespace tessarin {

// Makes the object named childRef a child of the object named parentRef, on both sides
// (appended to each list; a link already there stays where it is) and stamps both objects
// Updated now, also when the link existed already. Refused, with nothing changed, when a
// name names no object or the link would make the child its own ancestor (the loop text,
// no icon). Marks the site changed.
std::optional<Refusal> LinkChild(AppState& state, const std::string& parentRef, const std::string& childRef);

// Removes the parent links of the object named `ref` on both sides, so that it becomes a
// root. False, with nothing changed, when it has no parents (or no object has the name);
// else marks the site changed.
bool UnlinkParents(AppState& state, const std::string& ref);

// The drop of the dragged object (DragSourceRef) on a grid row that shows targetRef, which
// becomes DropTargetRef. Nothing happens on the dragged object's own row or on a row that
// names no object; otherwise asks (No is the default button) and links the dragged object
// as the row's child, showing the loop text when it would be its own ancestor. Both drag
// texts are emptied once linked; true then, so the caller redraws.
bool DropOnRowCmd(AppState& state, const std::string& targetRef);

// The drop of the dragged object outside the grid's rows: when it has parents, asks and
// removes its parent links. Both drag texts are emptied once removed; true then.
bool DropOutsideRowsCmd(AppState& state);

}  // namespace tessarin
