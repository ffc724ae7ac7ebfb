#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "model/appstate.h"
#include "model/refusal.h"

namespace tessarin {

inline constexpr char kRefQuotesText[] = "Reference name may not contain quotes";
inline constexpr char kRefTakenText[] = "This Reference already exists, choose another";
inline constexpr char kRefDamagedText[] =
    "FATAL:ERROR is the name the site file gives an object it could not read: a site holding it "
    "could not be read past it. Choose another Reference";

// Why `ref` cannot be given to an object (exclamation): the site file cannot keep a double
// quote in it, it is kDamagedRefName, or another object has it already (the old name of a
// rename included).
std::optional<Refusal> CheckNewRefName(const AppState& state, const std::string& ref);

// Gives the object named oldRef the name newRef: in the object itself, in the parent list of
// each child, at the end of the child list of each parent (so it is drawn after its former
// younger siblings), and in the site's new-marker and updated-marker settings that name it,
// which would otherwise switch the markers off. Page texts that use the old name as a token
// keep it. Refused, with nothing changed, when oldRef names no object or newRef fails
// CheckNewRefName. Marks the site changed.
std::optional<Refusal> RenameRef(AppState& state, const std::string& oldRef, const std::string& newRef);

// Change Ref Name over the names of the selected rows: asks each object's new name, with
// the old one as the default. An empty answer ends the command; a refused name is shown and
// ends it. A name that no longer names an object (renamed by an earlier row) is skipped.
// True when at least one object got a new name, so the caller redraws. Each rename made is
// added to `renames` (old name, new name) when given.
bool ChangeRefNameCmd(AppState& state, const std::vector<std::string>& selection,
                      std::vector<std::pair<std::string, std::string>>* renames = nullptr);

}  // namespace tessarin
