#pragma once

#include <string>

#include "model/appstate.h"
#include "model/lookup.h"
#include "model/webobj.h"

namespace tessarin {

// Index (1-based) of the first object with that RefName, or 0.
int FindObjIndex(const AppState& state, const std::string& ref);

// The stored object with that RefName, or a fresh object that belongs to no list.
Lookup<WebObj> GetObj(AppState& state, const std::string& ref);
Lookup<const WebObj> GetObj(const AppState& state, const std::string& ref);

// True when the object has a RefName: the standard test on GetObj's result.
bool IsValidObj(const WebObj& obj);

// Removes the first object with that RefName and its name from its links' lists.
void RemoveObj(AppState& state, const std::string& ref);

// Moves the source's whole state into the destination and links the source's children
// and parents to the destination.
void CopyObj(AppState& state, const WebObj& source, WebObj& destination);

// What a refused link shows (no icon): the link would make an object its own ancestor.
inline constexpr char kLoopText[] = "This relationship will result in an infinite loop. It cannot be added.";

// True when making `child` a child of `parent` would make the child its own ancestor.
bool CreatesLoop(const AppState& state, const WebObj& parent, const WebObj& child);

// Asks for a new reference name that no object has yet, and that is not kDamagedRefName;
// empty when the user gave none.
std::string AskNewRef(AppState& state, const std::string& ref, const std::string& prompt);

// Appends a new object of the type with its first dates and the type's attributes.
WebObj& AddObj(AppState& state, const std::string& typeName);

}  // namespace tessarin
