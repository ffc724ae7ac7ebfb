#pragma once

#include <vector>

#include "model/appstate.h"

namespace tessarin {

// The site indexes (1-based, in site order) of the objects that lie on a loop of child
// links which no root reaches: a hand-edited site file can make every object of a loop
// someone's child, and then no drawing from the roots shows them. A root is an object
// without parents; a link is followed to the first object of its name.
std::vector<int> UnrootedLoopObjects(const AppState& state);

}  // namespace tessarin
